// CFString: the string value type of the Mac programs, a thin value class over
// one mutable Core Foundation string. Positions and lengths are UTF-16 units;
// byte forms are UTF-8. Editing and path operations return new strings.
//
// Each program chooses how a bad index is handled (CFSTRING_THROWS_OUT_OF_RANGE):
// the installer clamps, the updater throws std::out_of_range named after the member.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <string>
#include <vector>

#ifndef CFSTRING_THROWS_OUT_OF_RANGE
#error "CFSTRING_THROWS_OUT_OF_RANGE must be 0 (clamp) or 1 (throw); the program's build sets it"
#endif

#ifdef __OBJC__
@class NSString;
#endif

struct FSRef;

class CFString {
public:
    static constexpr bool THROWS_OUT_OF_RANGE = CFSTRING_THROWS_OUT_OF_RANGE;

    CFString();
    CFString(const char* utf8);
    // The first count bytes, up to a zero byte among them.
    CFString(const char* utf8, int count);
    CFString(const std::string& utf8);
    CFString(const CFStringRef& text);
    CFString(const unsigned short* units, int count);
    CFString(const CFString& other);
#ifdef __OBJC__
    CFString(const NSString* text);
    // An autoreleased copy for AppKit and Foundation calls.
    NSString* ToNSString() const;
#endif
    ~CFString();
    CFString& operator=(const CFString& other);

    // The underlying string, for platform calls that take one.
    CFMutableStringRef Ref() const { return text_; }

    int Length() const;
    // Empty when the encoding is unavailable or cannot represent the text.
    std::string ToString(unsigned long encoding = kCFStringEncodingUTF8) const;
    std::string ToFSString() const;
    std::vector<unsigned short> GetCharacters() const;
    bool MakeFSRef(FSRef* ref) const;
    int ToInt() const;
    double ToDouble() const;
    int ToIntDef(int defaultValue) const;
    double ToDoubleDef(double defaultValue) const;
    // printf-style formatting of UTF-8 bytes; empty when the formatter fails.
    static CFString sprintf(CFString format, ...);

    bool operator==(const CFString& other) const;
    bool operator!=(const CFString& other) const { return !(*this == other); }
    // Position of the first exact occurrence, or -1 (also for an empty text).
    int Pos(const CFString& text) const;
    // Position of the last unit that is one of the delimiters, or -1.
    int LastDelimiter(const CFString& delimiters) const;
    unsigned short operator[](int position) const;
    CFString Last() const;

    CFString operator+(const CFString& text) const;
    CFString& operator+=(const CFString& text);

    // A negative count, or one past the end, means the rest.
    CFString SubString(int start, int count) const;
    CFString Insert(int position, const CFString& text) const;
    CFString Delete(int start, int count) const;
    CFString Replace(const CFString& from, const CFString& to, bool ignoreCase) const;
    CFString Trim() const;
    CFString LowerCase() const;
    CFString UpperCase() const;
    // n separators give n + 1 pieces, empty ones included.
    std::vector<CFString> Split(const CFString& separator) const;
    // The words between blanks, control characters and ideographic spaces.
    std::vector<CFString> Split() const;
    CFString EscapeForXML() const;
    CFString UnescapeForXML() const;

    CFString ExtractFilePath() const;
    CFString ExtractFileName() const;
    CFString ExtractFileExt() const;
    CFString ChangeFileExt(const CFString& extension) const;
    CFString AddPathDelimiter() const;
    CFString RemovePathDelimiter() const;
    CFString Combine(const CFString& name) const;
    CFString StandardizingPath() const;
    CFString ExpandTilde() const;
    CFString ExpandSymlinks() const;

    // A modal alert showing the text as it stands.
    void Show() const;
    void Log() const;

private:
    std::u16string Units() const;
    static CFString FromUnits(const std::u16string& units);

    CFMutableStringRef text_;
};

CFString operator+(const char* utf8, const CFString& text);
CFString IntToStr(int value);
CFString DoubleToStr(double value);

extern const CFString PATH_DELIM;
extern const CFString DRIVE_DELIM;
