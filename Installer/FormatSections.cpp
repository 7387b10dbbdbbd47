/*
 * Parses the "[dir_sound]" and "[dir_patch]" sections of the setting file's text into parallel
 * FormatList columns. SectionRecords finds a header, then its "begin" and "end", and returns the
 * non-blank lines between them. ReadRecords splits each record on tabs into number, name, a path
 * starting with "root\" and, for patches only, an optional paired sound number. Sounds are read
 * first because each patch pair is checked against them.
 */
#include "FormatSections.h"

#include "DirTree.h"
#include "Util.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<CFString>& list, const CFString& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool IsLine(const CFString& line, const char* word)
{
    return line.Trim().LowerCase() == CFString(word);
}

// "root\Loops\Drums" is stored as "Loops/Drums/".
CFString StoredPath(const CFString& field)
{
    // The five characters "root\" are dropped: "root\Loops\Drums" gives "Loops/Drums/", and a bare
    // "root\" stays empty.
    CFString path = field.SubString(5, -1).Replace("\\", "/", false);
    return path.Length() ? path.AddPathDelimiter() : path;
}

// The record lines of the section under header: empty when the section or its "begin" is missing.
std::vector<std::string> SectionRecords(const std::vector<std::string>& lines, const char* header)
{
    size_t at = 0;
    while (at < lines.size() && !IsLine(CFString(lines[at]), header)) ++at;
    if (at == lines.size()) return {};
    for (++at; at < lines.size(); ++at) {
        CFString line(lines[at]);
        // An "end" before any "begin" is a fault, while a header with no "begin" at all reads as
        // an empty section.
        if (IsLine(line, "end")) throw PackFormatError();
        if (IsLine(line, "begin")) break;
    }
    if (at == lines.size()) return {};
    std::vector<std::string> records;
    for (++at; ; ++at) {
        // A section that runs off the end of the text without an "end" is a fault.
        if (at == lines.size()) throw PackFormatError();
        CFString line(lines[at]);
        if (IsLine(line, "end")) return records;
        if (line.Trim().Length() > 0) records.push_back(lines[at]);
    }
}

void ReadRecords(const std::vector<std::string>& records, bool patch, const FormatList& sounds, FormatList& list)
{
    list = FormatList();
    for (const std::string& record : records) {
        std::vector<CFString> fields;
        for (const std::string& piece : zel::Split(record, '\t', false)) fields.push_back(CFString(piece).Trim());
        if (fields.size() < 3 || !fields[0].Length() || !fields[1].Length() || !fields[2].Length()) throw PackFormatError();
        const CFString& number = fields[0];
        if (number.SubString(0, 1) != CFString("#") || fields[2].SubString(0, 5) != CFString("root\\")) throw PackFormatError();
        CFString pair = patch && fields.size() > 3 ? fields[3] : CFString();
        // Numbers must be unique within their own list; a patch number must not also be a sound
        // number, and a non-empty pair must name an existing sound.
        if (Contains(list.numbers, number)) throw PackFormatError();
        if (patch && (Contains(sounds.numbers, number) || (pair.Length() && !Contains(sounds.numbers, pair))))
            throw PackFormatError();
        list.numbers.push_back(number);
        list.names.push_back(fields[1]);
        list.paths.push_back(StoredPath(fields[2]));
        list.pairs.push_back(pair);
    }
}

} // namespace

void ReadFormatSections(const std::string& text, FormatList& sounds, FormatList& patches)
{
    std::vector<std::string> lines = zel::SplitLines(text);
    ReadRecords(SectionRecords(lines, "[dir_sound]"), false, FormatList(), sounds);
    ReadRecords(SectionRecords(lines, "[dir_patch]"), true, sounds, patches);
}
