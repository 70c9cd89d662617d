// Writes the sample list that ships with RECFLIP: SAMPLE.LST, a Dir.Lst file of a few records of
// a made-up local directory, and SAMPLE.ASC, its text form, into the directory given (the
// current one by default):
//
//   make_samples samples
//
// Both files are built here from the layouts alone, without the program's own code, so that
// converting one into the other checks the program against an independent account of them. The
// texts have no leading blanks and the codes are 0 to 9, so the list also comes back byte for
// byte from its text form.
#include <cstdio>
#include <string>
#include <string_view>

namespace {

struct Entry {
  std::string_view name;   // 30 bytes in the record
  std::string_view place;  // 30
  std::string_view note;   // 35
  int code;                // one digit
};

constexpr Entry kEntries[] = {
    {"Alder Road Allotments", "Brookfield", "Plots 1 to 40, water on site", 3},
    {"Birchwood Reading Group", "Fernley Library", "Meets first Tuesday, 7 pm", 1},
    {"Cedar Lane Swimming Pool", "Brookfield", "Lanes open 6 am to 9 pm", 4},
    {"Elm Court Tenants' Forum", "Millbank", "Minutes kept by the secretary", 2},
    {"Hazel Park Bowls Club", "Fernley", "New members welcome", 4},
    {"Juniper Street Market", "Millbank", "Saturdays, 8 am to 2 pm", 0},
    {"Larch Hill Observatory", "Upper Fernley", "Clear nights only; book ahead", 7},
    {"Willow Bank Choir", "St Anne's Hall", "Rehearsals on Thursdays", 1},
    {"Yew Tree Repair Cafe", "Old Fire Station", "Bring it broken, take it home", 9},
};

std::string Padded(std::string_view text, size_t width) {
  std::string field(text);
  field.resize(width, ' ');
  return field;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string directory = argc > 1 ? argv[1] : ".";
  std::string list;
  std::string text;
  for (const Entry& entry : kEntries) {
    const std::string name = Padded(entry.name, 30);
    const std::string place = Padded(entry.place, 30);
    const std::string note = Padded(entry.note, 35);
    const char digit = static_cast<char>('0' + entry.code);
    list += name + place + note + static_cast<char>(entry.code);
    text += name + "," + place + "," + note + "," + digit + "\r\n";
  }
  if (!WriteFile(directory + "/SAMPLE.LST", list) || !WriteFile(directory + "/SAMPLE.ASC", text)) {
    std::perror("make_samples");
    return 1;
  }
  return 0;
}
