/*
 * Implements CFString as a value wrapper: each instance owns one mutable Core Foundation string,
 * made by its constructor and released by its destructor, and copies get a string of their own.
 * Methods that scan units go through UnitView, which borrows the string's UTF-16 buffer when the
 * platform exposes one and copies it otherwise. Editing methods copy the receiver, change the copy
 * and return it. A bad position either throws std::out_of_range or falls back to a clamped or
 * empty result, as THROWS_OUT_OF_RANGE selects. The path helpers are built on LastDelimiter and
 * SubString.
 */
#include "CFString.h"

#include "FoundationPaths.h"

#include <CoreServices/CoreServices.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>

// The path helpers treat any unit of these two constants as a separator, so with DRIVE_DELIM empty
// only '/' counts.
const CFString PATH_DELIM("/");
const CFString DRIVE_DELIM("");

namespace {

const char16_t XML_CHAR_APOS = u'\'';
const char16_t XML_CHAR_QUOT = u'"';
const char16_t XML_CHAR_GT = u'>';
const char16_t XML_CHAR_LT = u'<';
const char16_t XML_CHAR_AMP = u'&';
const char16_t XML_WORD_APOS[] = u"&apos;";
const char16_t XML_WORD_QUOT[] = u"&quot;";
const char16_t XML_WORD_GT[] = u"&gt;";
const char16_t XML_WORD_LT[] = u"&lt;";
const char16_t XML_WORD_AMP[] = u"&amp;";
const char16_t HALF_SPACE = u' ';
const char16_t FULL_SPACE = u'\u3000';

// The first buffer size tried by sprintf; a longer result costs one more formatting pass with a
// buffer of exactly the needed size.
const int FORMAT_BUFFER_SIZE = 4096;

// The string's UTF-16 units, read in place where the platform exposes them.
class UnitView {
public:
    // CFStringGetCharactersPtr can return null when the string is not stored as UTF-16, and the
    // units are then copied into copy_. begin() and end() stay valid only while the view lives and
    // the string is unchanged.
    explicit UnitView(CFStringRef text) : length_(CFStringGetLength(text)), data_(CFStringGetCharactersPtr(text))
    {
        if (!data_ && length_ > 0) {
            copy_.resize(length_);
            CFStringGetCharacters(text, CFRangeMake(0, length_), copy_.data());
            data_ = copy_.data();
        }
    }
    const char16_t* begin() const { return reinterpret_cast<const char16_t*>(data_); }
    const char16_t* end() const { return begin() + length_; }

private:
    CFIndex length_;
    const UniChar* data_;
    std::vector<UniChar> copy_;
};

// True when the zero-terminated word matches the units starting at at without passing end; for
// example, "&lt;x" matches the word "&lt;".
bool StartsWith(const char16_t* at, const char16_t* end, const char16_t* word)
{
    for (; *word; ++word, ++at)
        if (at == end || *at != *word)
            return false;
    return true;
}

// Reads one leading value by stream extraction, skipping leading blanks and ignoring trailing
// text: "12ab" gives 12, while "" or "ab" give defaultValue.
template <typename T>
T ExtractOr(const std::string& utf8, T defaultValue)
{
    std::istringstream stream(utf8);
    T value;
    if (!(stream >> value))
        return defaultValue;
    return value;
}

// The exception's message is the name of the member that rejected the position.
[[noreturn]] void ThrowOutOfRange(const char* member)
{
    throw std::out_of_range(member);
}

} // namespace

// The delegating constructors append to this empty mutable string.
CFString::CFString() : text_(CFStringCreateMutable(kCFAllocatorDefault, 0)) {}

CFString::CFString(const char* utf8) : CFString()
{
    if (utf8)
        CFStringAppendCString(text_, utf8, kCFStringEncodingUTF8);
}

// The std::string supplies the terminator that CFStringAppendCString needs, since utf8 need not
// have one after count bytes.
CFString::CFString(const char* utf8, int count) : CFString()
{
    if (utf8 && count > 0)
        CFStringAppendCString(text_, std::string(utf8, count).c_str(), kCFStringEncodingUTF8);
}

CFString::CFString(const std::string& utf8) : CFString(utf8.c_str()) {}

// A null reference gives an empty string rather than a copy.
CFString::CFString(const CFStringRef& text)
    : text_(text ? CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text) : CFStringCreateMutable(kCFAllocatorDefault, 0))
{
}

CFString::CFString(const unsigned short* units, int count) : CFString()
{
    if (units && count > 0)
        CFStringAppendCharacters(text_, units, count);
}

// Appending to a fresh string makes a deep copy, so the two objects never share text_.
CFString::CFString(const CFString& other) : CFString()
{
    CFStringAppend(text_, other.text_);
}

CFString::~CFString()
{
    CFRelease(text_);
}

CFString& CFString::operator=(const CFString& other)
{
    // Self-assignment is skipped because releasing text_ first would free the source before it is
    // copied.
    if (this != &other) {
        CFRelease(text_);
        text_ = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, other.text_);
    }
    return *this;
}

std::u16string CFString::Units() const
{
    UnitView view(text_);
    return std::u16string(view.begin(), view.end());
}

CFString CFString::FromUnits(const std::u16string& units)
{
    return CFString(reinterpret_cast<const unsigned short*>(units.data()), static_cast<int>(units.size()));
}

int CFString::Length() const
{
    return static_cast<int>(CFStringGetLength(text_));
}

// The buffer holds the encoding's worst-case size for this length plus a terminator. In clamp mode
// a failed allocation gives an empty string instead of std::bad_alloc.
std::string CFString::ToString(unsigned long encoding) const
{
    auto cfEncoding = static_cast<CFStringEncoding>(encoding);
    if (!CFStringIsEncodingAvailable(cfEncoding))
        return std::string();
    std::unique_ptr<char[]> buffer;
    CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(text_), cfEncoding) + 1;
    if (THROWS_OUT_OF_RANGE) {
        buffer.reset(new char[size]);
    } else {
        buffer.reset(new (std::nothrow) char[size]);
        if (!buffer)
            return std::string();
    }
    if (!CFStringGetCString(text_, buffer.get(), size, cfEncoding))
        return std::string();
    return std::string(buffer.get());
}

std::string CFString::ToFSString() const
{
    // An empty path gives an empty string without a file-system conversion; MakeFSRef checks the
    // same case.
    if (Length() == 0)
        return std::string();
    std::vector<char> buffer(CFStringGetMaximumSizeOfFileSystemRepresentation(text_));
    if (!CFStringGetFileSystemRepresentation(text_, buffer.data(), static_cast<CFIndex>(buffer.size())))
        return std::string();
    return std::string(buffer.data());
}

std::vector<unsigned short> CFString::GetCharacters() const
{
    UnitView view(text_);
    return std::vector<unsigned short>(view.begin(), view.end());
}

bool CFString::MakeFSRef(FSRef* ref) const
{
    if (Length() == 0)
        return false;
    // The temporary returned by ToFSString lives until the end of this full expression, so its
    // c_str stays valid during FSPathMakeRef.
    return FSPathMakeRef(reinterpret_cast<const UInt8*>(ToFSString().c_str()), ref, nullptr) == noErr;
}

int CFString::ToInt() const
{
    return CFStringGetIntValue(text_);
}

double CFString::ToDouble() const
{
    return CFStringGetDoubleValue(text_);
}

// Unlike ToInt, which returns whatever CFStringGetIntValue gives, unreadable text here yields
// defaultValue.
int CFString::ToIntDef(int defaultValue) const
{
    return ExtractOr(ToString(), defaultValue);
}

double CFString::ToDoubleDef(double defaultValue) const
{
    return ExtractOr(ToString(), defaultValue);
}

// Each attempt formats from its own copy of the arguments (a va_list is used
// up by one pass), and a second attempt gets a buffer of the length asked for.
CFString CFString::sprintf(CFString format, ...)
{
    std::string utf8Format = format.ToString();
    std::vector<char> buffer(FORMAT_BUFFER_SIZE);
    va_list args;
    va_start(args, format);
    int length;
    for (;;) {
        va_list attempt;
        va_copy(attempt, args);
        // vsnprintf returns the full length needed, without the terminator. For example, a
        // 5000-byte result first returns 5000 against 4096; the buffer grows to 5001, and the
        // second pass fits and ends the loop.
        length = std::vsnprintf(buffer.data(), buffer.size(), utf8Format.c_str(), attempt);
        va_end(attempt);
        if (length < 0 || static_cast<size_t>(length) < buffer.size())
            break;
        buffer.resize(static_cast<size_t>(length) + 1);
    }
    va_end(args);
    if (length < 0)
        return CFString();
    return CFString(std::string(buffer.data(), length));
}

bool CFString::operator==(const CFString& other) const
{
    // Options 0 make this an exact, case-sensitive comparison.
    return CFStringCompare(text_, other.text_, 0) == kCFCompareEqualTo;
}

int CFString::Pos(const CFString& text) const
{
    CFRange found = CFStringFind(text_, text.text_, 0);
    return found.location == kCFNotFound ? -1 : static_cast<int>(found.location);
}

int CFString::LastDelimiter(const CFString& delimiters) const
{
    std::u16string units = Units();
    // For example, "a/b.c" with delimiters "./" gives 3.
    size_t at = units.find_last_of(delimiters.Units());
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

unsigned short CFString::operator[](int position) const
{
    // In clamp mode an out-of-range position reads as unit 0.
    if (position < 0 || position >= Length()) {
        if (THROWS_OUT_OF_RANGE)
            ThrowOutOfRange("CFString::operator[]");
        return 0;
    }
    return CFStringGetCharacterAtIndex(text_, position);
}

CFString CFString::Last() const
{
    // The guard keeps an empty text from asking SubString for start -1.
    return Length() == 0 ? CFString() : SubString(Length() - 1, 1);
}

CFString CFString::operator+(const CFString& text) const
{
    CFString result(*this);
    result += text;
    return result;
}

CFString& CFString::operator+=(const CFString& text)
{
    CFStringAppend(text_, text.text_);
    return *this;
}

CFString operator+(const char* utf8, const CFString& text)
{
    return CFString(utf8) + text;
}

CFString CFString::SubString(int start, int count) const
{
    int length = Length();
    // The modes differ at start == length: throw mode lets it through and returns an empty piece,
    // while clamp mode returns empty at once. Beyond the end, throw mode throws and clamp mode
    // returns empty.
    bool bad = THROWS_OUT_OF_RANGE ? (start < 0 || start > length) : (start < 0 || start >= length);
    if (bad) {
        if (THROWS_OUT_OF_RANGE)
            ThrowOutOfRange("CFString::SubString");
        return CFString();
    }
    // For example, "abcde".SubString(1, -1) and SubString(1, 99) both give "bcde".
    if (count < 0 || count > length - start)
        count = length - start;
    // The Create rule gives this code ownership of piece, so it is released once result holds its
    // own mutable copy.
    CFStringRef piece = CFStringCreateWithSubstring(kCFAllocatorDefault, text_, CFRangeMake(start, count));
    CFString result(piece);
    CFRelease(piece);
    return result;
}

CFString CFString::Insert(int position, const CFString& text) const
{
    CFString result(*this);
    // A position equal to Length() is allowed and appends the text.
    if (position < 0 || position > Length()) {
        if (THROWS_OUT_OF_RANGE)
            ThrowOutOfRange("CFString::Insert");
        return result;
    }
    CFStringInsert(result.text_, position, text.text_);
    return result;
}

CFString CFString::Delete(int start, int count) const
{
    CFString result(*this);
    int length = Length();
    // Unlike in Insert, a start equal to the length is rejected.
    if (start < 0 || start >= length) {
        if (THROWS_OUT_OF_RANGE)
            ThrowOutOfRange("CFString::Delete");
        return result;
    }
    if (count < 0 || count > length - start)
        count = length - start;
    CFStringDelete(result.text_, CFRangeMake(start, count));
    return result;
}

// Matches are found in the original text (the case-insensitive search maps
// one unit to one unit), so the text between them is cut from the original.
CFString CFString::Replace(const CFString& from, const CFString& to, bool ignoreCase) const
{
    CFString result;
    CFIndex length = CFStringGetLength(text_);
    CFIndex done = 0;
    CFRange found;
    // For example, "aXbX" with "X" replaced by "--" gives "a--b--". Each match appends the text
    // before it and then to, and done moves past the match. When the last match ends the text,
    // done equals length and no tail is added.
    while (done < length
           && CFStringFindWithOptions(text_, from.text_, CFRangeMake(done, length - done),
                                      ignoreCase ? kCFCompareCaseInsensitive : 0, &found)) {
        result += SubString(static_cast<int>(done), static_cast<int>(found.location - done));
        result += to;
        done = found.location + found.length;
    }
    if (done < length)
        result += SubString(static_cast<int>(done), -1);
    return result;
}

CFString CFString::Trim() const
{
    CFString result(*this);
    CFStringTrimWhitespace(result.text_);
    return result;
}

CFString CFString::LowerCase() const
{
    CFString result(*this);
    // A null locale gives the case mapping that does not depend on a language.
    CFStringLowercase(result.text_, nullptr);
    return result;
}

CFString CFString::UpperCase() const
{
    CFString result(*this);
    CFStringUppercase(result.text_, nullptr);
    return result;
}

std::vector<CFString> CFString::Split(const CFString& separator) const
{
    std::u16string units = Units();
    std::u16string cut = separator.Units();
    std::vector<CFString> pieces;
    // An empty separator gives the whole text as one piece instead of matching everywhere.
    if (cut.empty())
        return {*this};
    size_t begin = 0;
    for (size_t at; (at = units.find(cut, begin)) != std::u16string::npos; begin = at + cut.size())
        pieces.push_back(FromUnits(units.substr(begin, at - begin)));
    pieces.push_back(FromUnits(units.substr(begin)));
    return pieces;
}

std::vector<CFString> CFString::Split() const
{
    UnitView view(text_);
    std::vector<CFString> words;
    std::u16string word;
    // The loop runs one step past the last unit and treats the end as a separator, so the final
    // word is flushed. For example, " ab\tc " gives "ab" and "c", and blank or empty text gives no
    // words.
    for (const char16_t* p = view.begin();; ++p) {
        // Units up to U+0020 cover the space and every C0 control, such as tab and newline.
        bool separator = p == view.end() || *p <= HALF_SPACE || *p == FULL_SPACE;
        if (!separator) {
            word += *p;
            continue;
        }
        if (!word.empty())
            words.push_back(FromUnits(word));
        word.clear();
        if (p == view.end())
            break;
    }
    return words;
}

CFString CFString::EscapeForXML() const
{
    UnitView view(text_);
    auto special = [](char16_t u) {
        return u == XML_CHAR_APOS || u == XML_CHAR_QUOT || u == XML_CHAR_GT || u == XML_CHAR_LT || u == XML_CHAR_AMP;
    };
    // Text with none of the five characters comes back as a copy without being rebuilt.
    if (std::none_of(view.begin(), view.end(), special))
        return *this;
    std::u16string escaped;
    // The escaped text is never shorter than the original, so its length is a lower bound.
    escaped.reserve(view.end() - view.begin());
    for (char16_t u : view) {
        switch (u) {
        case XML_CHAR_APOS: escaped += XML_WORD_APOS; break;
        case XML_CHAR_QUOT: escaped += XML_WORD_QUOT; break;
        case XML_CHAR_GT: escaped += XML_WORD_GT; break;
        case XML_CHAR_LT: escaped += XML_WORD_LT; break;
        case XML_CHAR_AMP: escaped += XML_WORD_AMP; break;
        default: escaped += u;
        }
    }
    return FromUnits(escaped);
}

CFString CFString::UnescapeForXML() const
{
    UnitView view(text_);
    // Without an '&' there is no entity to decode.
    if (std::find(view.begin(), view.end(), XML_CHAR_AMP) == view.end())
        return *this;
    static const struct {
        const char16_t* word;
        char16_t ch;
    } entities[] = {{XML_WORD_AMP, XML_CHAR_AMP}, {XML_WORD_LT, XML_CHAR_LT}, {XML_WORD_GT, XML_CHAR_GT},
                    {XML_WORD_QUOT, XML_CHAR_QUOT}, {XML_WORD_APOS, XML_CHAR_APOS}};
    std::u16string plain;
    // A single left-to-right pass: a decoded '&' is not scanned again, so "&amp;lt;" gives "&lt;".
    // An '&' that starts no listed entity, such as in "&#38;", is copied as it stands.
    for (const char16_t* p = view.begin(); p != view.end();) {
        bool replaced = false;
        if (*p == XML_CHAR_AMP) {
            for (const auto& entity : entities) {
                if (StartsWith(p, view.end(), entity.word)) {
                    plain += entity.ch;
                    p += std::char_traits<char16_t>::length(entity.word);
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            plain += *p++;
    }
    return FromUnits(plain);
}

CFString CFString::ExtractFilePath() const
{
    // For example, "a/b/c.txt" gives "a/b/" with its delimiter. A name without '/' makes
    // LastDelimiter return -1, so SubString(0, 0) returns empty.
    return SubString(0, LastDelimiter(PATH_DELIM + DRIVE_DELIM) + 1);
}

CFString CFString::ExtractFileName() const
{
    int last = LastDelimiter(PATH_DELIM + DRIVE_DELIM);
    // The empty case is tested first, so a trailing '/' or an empty text never reaches SubString
    // at the end position; "a/b" gives "b" and "c.txt" the whole name.
    return last + 1 == Length() ? CFString() : SubString(last + 1, -1);
}

CFString CFString::ExtractFileExt() const
{
    int last = LastDelimiter("." + PATH_DELIM + DRIVE_DELIM);
    // Searching for '.' and '/' together ignores dots in directory names: "a.b/c" finds '/' and
    // gives empty, while "c.tar.gz" gives ".gz" with its dot.
    return last >= 0 && (*this)[last] == '.' ? SubString(last, -1) : CFString();
}

CFString CFString::ChangeFileExt(const CFString& extension) const
{
    int last = LastDelimiter("." + PATH_DELIM + DRIVE_DELIM);
    // For example, "c.txt" with ".md" gives "c.md", and "c" gives "c.md", since the extension is
    // appended as given.
    if (last >= 0 && (*this)[last] == '.')
        return SubString(0, last) + extension;
    return *this + extension;
}

CFString CFString::AddPathDelimiter() const
{
    // An empty text has an empty Last(), so it becomes "/".
    return Last() == PATH_DELIM ? *this : *this + PATH_DELIM;
}

CFString CFString::RemovePathDelimiter() const
{
    // Only one trailing '/' is removed: "a//" gives "a/", and "/" gives "".
    return Last() == PATH_DELIM ? SubString(0, Length() - 1) : *this;
}

CFString CFString::Combine(const CFString& name) const
{
    return AddPathDelimiter() + name;
}

CFString CFString::StandardizingPath() const
{
    // These helpers pass UTF-8 to nspath and build the result from the std::string it returns.
    return CFString(nspath::StandardizedPath(ToString()));
}

CFString CFString::ExpandTilde() const
{
    return CFString(nspath::PathByExpandingTilde(ToString()));
}

CFString CFString::ExpandSymlinks() const
{
    return CFString(nspath::PathByResolvingSymlinks(ToString()));
}

void CFString::Log() const
{
    CFShow(text_);
}

CFString IntToStr(int value)
{
    // The literal converts to the CFString format parameter, which sprintf turns back into UTF-8.
    return CFString::sprintf("%d", value);
}

CFString DoubleToStr(double value)
{
    return CFString::sprintf("%f", value);
}
