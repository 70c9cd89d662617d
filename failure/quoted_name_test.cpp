#include "failure/quoted_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every byte as a name of its own, in a UTF-8 locale: bare, in quotes, or C-escaped.
constexpr const char* kOneByteNames[256] = {
    "$'\\000'", "$'\\001'", "$'\\002'", "$'\\003'",  // 00h
    "$'\\004'", "$'\\005'", "$'\\006'", "$'\\a'",
    "$'\\b'", "$'\\t'", "$'\\n'", "$'\\v'", "$'\\f'", "$'\\r'", "$'\\016'", "$'\\017'",  // 08h
    "$'\\020'", "$'\\021'", "$'\\022'", "$'\\023'",  // 10h
    "$'\\024'", "$'\\025'", "$'\\026'", "$'\\027'",
    "$'\\030'", "$'\\031'", "$'\\032'", "$'\\033'",  // 18h
    "$'\\034'", "$'\\035'", "$'\\036'", "$'\\037'",
    "' '", "!", "'\"'", "#", "$", "%", "&", "\"'\"",  // 20h
    "(", ")", "*", "+", ",", "-", ".", "/",  // 28h
    "0", "1", "2", "3", "4", "5", "6", "7",  // 30h
    "8", "9", ":", ";", "<", "=", ">", "?",  // 38h
    "@", "A", "B", "C", "D", "E", "F", "G",  // 40h
    "H", "I", "J", "K", "L", "M", "N", "O",  // 48h
    "P", "Q", "R", "S", "T", "U", "V", "W",  // 50h
    "X", "Y", "Z", "[", "'\\'", "]", "^", "_",  // 58h
    "`", "a", "b", "c", "d", "e", "f", "g",  // 60h
    "h", "i", "j", "k", "l", "m", "n", "o",  // 68h
    "p", "q", "r", "s", "t", "u", "v", "w",  // 70h
    "x", "y", "z", "{", "|", "}", "~", "$'\\177'",  // 78h
    "$'\\200'", "$'\\201'", "$'\\202'", "$'\\203'",  // 80h
    "$'\\204'", "$'\\205'", "$'\\206'", "$'\\207'",
    "$'\\210'", "$'\\211'", "$'\\212'", "$'\\213'",  // 88h
    "$'\\214'", "$'\\215'", "$'\\216'", "$'\\217'",
    "$'\\220'", "$'\\221'", "$'\\222'", "$'\\223'",  // 90h
    "$'\\224'", "$'\\225'", "$'\\226'", "$'\\227'",
    "$'\\230'", "$'\\231'", "$'\\232'", "$'\\233'",  // 98h
    "$'\\234'", "$'\\235'", "$'\\236'", "$'\\237'",
    "$'\\240'", "$'\\241'", "$'\\242'", "$'\\243'",  // A0h
    "$'\\244'", "$'\\245'", "$'\\246'", "$'\\247'",
    "$'\\250'", "$'\\251'", "$'\\252'", "$'\\253'",  // A8h
    "$'\\254'", "$'\\255'", "$'\\256'", "$'\\257'",
    "$'\\260'", "$'\\261'", "$'\\262'", "$'\\263'",  // B0h
    "$'\\264'", "$'\\265'", "$'\\266'", "$'\\267'",
    "$'\\270'", "$'\\271'", "$'\\272'", "$'\\273'",  // B8h
    "$'\\274'", "$'\\275'", "$'\\276'", "$'\\277'",
    "$'\\300'", "$'\\301'", "$'\\302'", "$'\\303'",  // C0h
    "$'\\304'", "$'\\305'", "$'\\306'", "$'\\307'",
    "$'\\310'", "$'\\311'", "$'\\312'", "$'\\313'",  // C8h
    "$'\\314'", "$'\\315'", "$'\\316'", "$'\\317'",
    "$'\\320'", "$'\\321'", "$'\\322'", "$'\\323'",  // D0h
    "$'\\324'", "$'\\325'", "$'\\326'", "$'\\327'",
    "$'\\330'", "$'\\331'", "$'\\332'", "$'\\333'",  // D8h
    "$'\\334'", "$'\\335'", "$'\\336'", "$'\\337'",
    "$'\\340'", "$'\\341'", "$'\\342'", "$'\\343'",  // E0h
    "$'\\344'", "$'\\345'", "$'\\346'", "$'\\347'",
    "$'\\350'", "$'\\351'", "$'\\352'", "$'\\353'",  // E8h
    "$'\\354'", "$'\\355'", "$'\\356'", "$'\\357'",
    "$'\\360'", "$'\\361'", "$'\\362'", "$'\\363'",  // F0h
    "$'\\364'", "$'\\365'", "$'\\366'", "$'\\367'",
    "$'\\370'", "$'\\371'", "$'\\372'", "$'\\373'",  // F8h
    "$'\\374'", "$'\\375'", "$'\\376'", "$'\\377'",
};

TEST(QuotedNameTest, QuotesEachByteAsANameOfItsOwn) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string name(1, static_cast<char>(byte));
    EXPECT_EQ(QuotedName(name, true), kOneByteNames[byte]) << "byte " << byte;
    // A byte from 80h on is no character alone, in any locale.
    EXPECT_EQ(QuotedName(name, false), kOneByteNames[byte]) << "byte " << byte;
  }
}

struct NameCase {
  const char* name;
  bool utf8;
  const char* shown;
  const char* always_quoted;  // as a warning names it
};

class QuotedNamesTest : public testing::TestWithParam<NameCase> {};

TEST_P(QuotedNamesTest, ShowsTheNameAsOneShellWord) {
  EXPECT_EQ(QuotedName(GetParam().name, GetParam().utf8), GetParam().shown);
  EXPECT_EQ(QuotedName(GetParam().name, GetParam().utf8, true), GetParam().always_quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Names, QuotedNamesTest,
    testing::Values(
        NameCase{"SAMPLE.ASC", true, "SAMPLE.ASC", "'SAMPLE.ASC'"},
        NameCase{"", true, "''", "''"},
        NameCase{"my file", true, "'my file'", "'my file'"},
        NameCase{"it's", true, "\"it's\"", "\"it's\""},
        // A single quote beside a byte that double quotes would take: the quote closed and
        // escaped.
        NameCase{"it's a \\", true, "'it'\\''s a \\'", "'it'\\''s a \\'"},
        NameCase{"$x's", true, "'$x'\\''s'", "'$x'\\''s'"},
        // One byte to escape puts the whole name in $'...', its quotes and backslashes escaped.
        NameCase{"A\nB", true, "$'A\\nB'", "$'A\\nB'"},
        NameCase{"a b\x1b[1m'\\", true, "$'a b\\033[1m\\'\\\\'", "$'a b\\033[1m\\'\\\\'"},
        // Valid UTF-8 stands in a UTF-8 locale and is escaped in any other.
        NameCase{"caf\xC3\xA9", true, "caf\xC3\xA9", "'caf\xC3\xA9'"},
        NameCase{"caf\xC3\xA9", false, "$'caf\\303\\251'", "$'caf\\303\\251'"},
        NameCase{"\xE6\x97\xA5 \xF0\x9F\x98\x80", true, "'\xE6\x97\xA5 \xF0\x9F\x98\x80'",
                 "'\xE6\x97\xA5 \xF0\x9F\x98\x80'"},
        // No character: a C1 control, an overlong form, a surrogate, past 10FFFFh, a lead byte
        // cut off at the end, a continuation byte alone.
        NameCase{"a\xC2\x85", true, "$'a\\302\\205'", "$'a\\302\\205'"},
        NameCase{"\xC0\xAF", true, "$'\\300\\257'", "$'\\300\\257'"},
        NameCase{"\xED\xA0\x80", true, "$'\\355\\240\\200'", "$'\\355\\240\\200'"},
        NameCase{"\xF4\x90\x80\x80", true, "$'\\364\\220\\200\\200'",
                 "$'\\364\\220\\200\\200'"},
        NameCase{"x\xE6\x97", true, "$'x\\346\\227'", "$'x\\346\\227'"},
        NameCase{"\xA9x", true, "$'\\251x'", "$'\\251x'"}));

}  // namespace
