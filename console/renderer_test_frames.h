// The bytes that a terminal speaking ECMA-48 is sent for PlayScreens in renderer_test.cpp, one
// string a frame, as they were recorded from the program: any change to them changes what every
// user's terminal receives.
#pragma once

// Holds the expected output that the recorded-bytes test compares, entry by entry, with what each
// frame call of PlayScreens produces. The position in the array is the frame number, and the test
// also requires the counts to agree, so a new frame call needs its entry at the same place.
// Entries build on each other, since each holds only what changed: the 20 x 40 frame ends its
// digits at 012345, and the next, at full size, sends 6789 from column 41. Adjacent literals join
// into one string and only a comma ends a frame, so losing one merges two frames and shifts the
// rest.
inline constexpr const char* kPlayedScreenFrames[] = {
    "\x1B[\?25l\x1B[0m\x1B[2J\x1B[1H",
    "\x1B[2J\x1B[2HRECFLIP v1.3\x1B[3HCopyright (C) the RECFLIP developers\x1B[4HReleased as f"
    "reeware\x1B[7;4HProgram parameters:\x1B[9;7HRECFLIP.EXE -C:1 -D:DIR.LST -A:DIR.ASC\x1B[11"
    ";10H-C:\x1B[11;18H1 - Convert Dir.Lst \xE2\x94\x80\xE2\x96\xBA Ascii\x1B[12;18H2 - Conver"
    "t Ascii \xE2\x94\x80\xE2\x96\xBA Dir.Lst\x1B[13;10H-D:\x1B[13;18HName of DIR.LST file\x1B"
    "[14;10H-A:\x1B[14;18HName of Ascii file\x1B[17;4HProgram ended unsuccessfully",
    "\x1B[2J\x1B[2HRECFLIP v1.3\x1B[3HCopyright (C) the RECFLIP developers\x1B[4HReleased as f"
    "reeware\x1B[6;4H\x1B[0;5mConverting WORK.LST  \xE2\x94\x80\xE2\x96\xBA  WORK.ASC\x1B[0m",
    "\x1B[6;4HConverting WORK.LST  \xE2\x94\x80\xE2\x96\xBA  WORK.ASC\x1B[8HConversion complet"
    "e!",
    "\x1B[10H\x1B[\?25h",
    "   abc",
    "\x1B[0;97;44mx\x1B[0;31;41;5myz\x1B[0m  q\x1B[0;30;47mr\x1B[0m",
    "\x1B[\?25l\x1B[15Ha    b\x1B[15;12Hc",
    "\x07\x07\x1B[20H\x1B[0;93;40mwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"
    "wwwwwwwwwwwwwwwwwwww\x1B[21Hwwwww\x1B[0m",
    "\x1B[1HReleased as freeware\x1B[2H            \x1B[3H   Converting WORK.LST  \xE2\x94\x80"
    "\xE2\x96\xBA  WORK.ASC\x1B[4H                    \x1B[5HConversion complete!\x1B[6;4H    "
    "                             \x1B[7;4Habc\x1B[0;97;44mx\x1B[0;31;41;5myz\x1B[0m  q\x1B[0;"
    "30;47mr\x1B[8H\x1B[0m                    \x1B[10;4H          \x1B[12Ha    b\x1B[12;12Hc"
    "\x1B[15H      \x1B[15;12H \x1B[17H\x1B[0;93;40mwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"
    "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\x1B[18Hwwwww\x1B[20H\x1B[0m                       "
    "                                                         \x1B[21Hone  \x1B[22Htwo\x1B[23H"
    "three\x1B[24H\x1B[\?25h",
    "\x1B[3;35H012345\x1B[20;6H",
    "\x1B[3;41H6789\x1B[22H\x1B[0;94;40mbelow\x1B[0m",
    "\x1B[\?25l\x1B[2J\x1B[2HRECFLIP v1.3\x1B[3HCopyright (C) the RECFLIP developers\x1B[4HRel"
    "eased as freeware\x1B[7H\x1B[0;5mConverting NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"
    "NNNNNNNNNNNNNNNNNNNNNNNN\x1B[8HNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"
    "NNNNNNNNNNNNNNNNNNNNNN\x1B[9HNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"
    "NNNNNNNNNNNNNNNNNNNN\x1B[10HNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"
    "NNNNNNNNNN  \xE2\x94\x80\xE2\x96\xBA  MMM\x1B[11HMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"
    "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\x1B[12HMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"
    "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\x1B[13HMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"
    "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\x1B[14HMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"
    "MMMMMMMMMMMMMM\x1B[0m",
    "\x1B[7HConverting NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"
    "\x1B[8HNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"
    "\x1B[9HNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"
    "\x1B[10HNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN  \xE2\x94"
    "\x80\xE2\x96\xBA  MMM\x1B[11HMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"
    "MMMMMMMMMMMMMMMMMMMM\x1B[12HMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"
    "MMMMMMMMMMMMMMMMMMM\x1B[13HMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"
    "MMMMMMMMMMMMMMMMMM\x1B[14HMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",
    "\x1B[2J\x1B[2HRECFLIP v1.3\x1B[3HCopyright (C) the RECFLIP developers\x1B[4HReleased as f"
    "reeware\x1B[7;4HProgram parameters:\x1B[9;7HRECFLIP.EXE -C:1 -D:DIR.LST -A:DIR.ASC\x1B[11"
    ";10H-C:\x1B[11;18H1 - Convert Dir.Lst -> Ascii\x1B[12;18H2 - Convert Ascii -> Dir.Lst\x1B"
    "[13;10H-D:\x1B[13;18HName of DIR.LST file\x1B[14;10H-A:\x1B[14;18HName of Ascii file\x1B["
    "17;4HProgram ended unsuccessfully",
    "\x1B[\?25l\x1B[0m\x1B[2J\x1B[2HRECFLIP v1.3\x1B[3HCopyright (C) the RECFLIP developers"
    "\x1B[4HReleased as freeware\x1B[7;4HProgram parameters:\x1B[9;7HRECFLIP.EXE -C:1 -D:DIR.L"
    "ST -A:DIR.ASC\x1B[11;10H-C:\x1B[11;18H1 - Convert Dir.Lst -> Ascii\x1B[12;18H2 - Convert "
    "Ascii -> Dir.Lst\x1B[13;10H-D:\x1B[13;18HName of DIR.LST file\x1B[14;10H-A:\x1B[14;18HNam"
    "e of Ascii file\x1B[17;4HProgram ended unsuccessfully",
    "\x1B[\?25l\x1B[0m\x1B[2J\x1B[2HRECFLIP v1.3\x1B[3HCopyright (C) the RECFLIP developers"
    "\x1B[4HReleased as freeware\x1B[7;4HProgram parameters:\x1B[9;7HRECFLIP.EXE -C:1 -D:DIR.L"
    "ST -A:DIR.ASC\x1B[11;10H-C:\x1B[11;18H1 - Convert Dir.Lst \xE2\x94\x80\xE2\x96\xBA Ascii"
    "\x1B[12;18H2 - Convert Ascii \xE2\x94\x80\xE2\x96\xBA Dir.Lst\x1B[13;10H-D:\x1B[13;18HNam"
    "e of DIR.LST file\x1B[14;10H-A:\x1B[14;18HName of Ascii file\x1B[17;4HProgram ended unsuc"
    "cessfully",
    "\x1B[2J\x1B[2HRECFLIP v1.3\x1B[3HCopyright (C) the RECFLIP developers\x1B[4HReleased as f"
    "reeware\x1B[10H \xE2\x98\xBA\xE2\x98\xBB\xE2\x99\xA5\xE2\x99\xA6\xE2\x99\xA3\xE2\x99\xA0"
    "\xE2\x97\x98\xE2\x99\xAB\xE2\x98\xBC\xE2\x96\xBA\xE2\x97\x84\xE2\x86\x95\xE2\x80\xBC\xC2"
    "\xB6\xC2\xA7\xE2\x96\xAC\xE2\x86\xA8\xE2\x86\x91\xE2\x86\x93\xE2\x86\x92\xE2\x86\x90 !\"#"
    "$%&'()*+,-./0123456789:;<=>\?@ABCDEFGHIJKLMNOPQRSTUVWXY\x1B[11HZ[\\]^_`abcdefghijklmnopqr"
    "stuvwxyz{|}~\xE2\x8C\x82\xC3\x87\xC3\xBC\xC3\xA9\xC3\xA2\xC3\xA4\xC3\xA0\xC3\xA5\xC3\xA7"
    "\xC3\xAA\xC3\xAB\xC3\xA8\xC3\xAF\xC3\xAE\xC3\xAC\xC3\x84\xC3\x85\xC3\x89\xC3\xA6\xC3\x86"
    "\xC3\xB4\xC3\xB6\xC3\xB2\xC3\xBB\xC3\xB9\xC3\xBF\xC3\x96\xC3\x9C\xC2\xA2\xC2\xA3\xC2\xA5"
    "\xE2\x82\xA7\xC6\x92\xC3\xA1\xC3\xAD\xC3\xB3\xC3\xBA\xC3\xB1\xC3\x91\xC2\xAA\xC2\xBA\xC2"
    "\xBF\xE2\x8C\x90\x1B[12H\xC2\xAC\xC2\xBD\xC2\xBC\xC2\xA1\xC2\xAB\xC2\xBB\xE2\x96\x91\xE2"
    "\x96\x92\xE2\x96\x93\xE2\x94\x82\xE2\x94\xA4\xE2\x95\xA1\xE2\x95\xA2\xE2\x95\x96\xE2\x95"
    "\x95\xE2\x95\xA3\xE2\x95\x91\xE2\x95\x97\xE2\x95\x9D\xE2\x95\x9C\xE2\x95\x9B\xE2\x94\x90"
    "\xE2\x94\x94\xE2\x94\xB4\xE2\x94\xAC\xE2\x94\x9C\xE2\x94\x80\xE2\x94\xBC\xE2\x95\x9E\xE2"
    "\x95\x9F\xE2\x95\x9A\xE2\x95\x94\xE2\x95\xA9\xE2\x95\xA6\xE2\x95\xA0\xE2\x95\x90\xE2\x95"
    "\xAC\xE2\x95\xA7\xE2\x95\xA8\xE2\x95\xA4\xE2\x95\xA5\xE2\x95\x99\xE2\x95\x98\xE2\x95\x92"
    "\xE2\x95\x93\xE2\x95\xAB\xE2\x95\xAA\xE2\x94\x98\xE2\x94\x8C\xE2\x96\x88\xE2\x96\x84\xE2"
    "\x96\x8C\xE2\x96\x90\xE2\x96\x80\xCE\xB1\xC3\x9F\xCE\x93\xCF\x80\xCE\xA3\xCF\x83\xC2\xB5"
    "\xCF\x84\xCE\xA6\xCE\x98\xCE\xA9\xCE\xB4\xE2\x88\x9E\xCF\x86\xCE\xB5\xE2\x88\xA9\xE2\x89"
    "\xA1\xC2\xB1\xE2\x89\xA5\xE2\x89\xA4\xE2\x8C\xA0\xE2\x8C\xA1\xC3\xB7\xE2\x89\x88\xC2\xB0"
    "\xE2\x88\x99\x1B[13H\xC2\xB7\xE2\x88\x9A\xE2\x81\xBF\xC2\xB2\xE2\x96\xA0 ",
    "\x1B[2J\x1B[2HRECFLIP v1.3\x1B[3HCopyright (C) the RECFLIP developers\x1B[4HReleased as f"
    "reeware\x1B[10H \?\?\?\?\?\?\?\?\?><\?\?\?\?\?\?\?\?\?\? !\"#$%&'()*+,-./0123456789:;<=>"
    "\?@ABCDEFGHIJKLMNOPQRSTUVWXY\x1B[11HZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\?\?\?\?\?\?\?"
    "\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\x1B[12H\?\?\?\?"
    "\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?-\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?"
    "\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\?\x1B[13H\?\?\?\?\? ",
    "\x1B[2J\x1B[2HRECFLIP v1.3\x1B[3HCopyright (C) the RECFLIP developers\x1B[4HReleased as f"
    "reeware\x1B[6;4H\x1B[0;5mConverting A.LST  \xE2\x94\x80\xE2\x96\xBA  B.ASC\x1B[0m",
    "\x1B[10HError 53 in module RECFLIP at 0001:0002\x1B[11HFile not found\x1B[12HPress any ke"
    "y to continue\x1B[\?25h",
    "\x1B[\?25l",
    "\x1B[25Hzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"
    "\x1B[25;80H\x1B[\?25h",
    "",
    "\x1B[24;78Hend\x1B[24;80H",
};
