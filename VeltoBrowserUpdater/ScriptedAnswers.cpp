/*
 * Parses a test script of canned answers into queues of licence and confirmation answers and two
 * strings, then hands out the queued answers in order, front first.
 */
#include "ScriptedAnswers.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zel {

ScriptedAnswers::ScriptedAnswers(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read the script " + path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string kind, answer;
        // Only the first two words decide the kind of line. Blank lines and lines starting with #
        // are skipped.
        words >> kind >> answer;
        if (kind.empty() || kind[0] == '#')
            continue;
        if (kind == "licence" && (answer == "accept" || answer == "decline")) {
            Licence licence;
            licence.accept = answer == "accept";
            // Without a number, showMilliseconds stays 0.
            words >> licence.showMilliseconds;
            licences_.push_back(licence);
        } else if (kind == "query" && (answer == "yes" || answer == "no")) {
            queries_.push_back(answer == "yes");
        } else if (kind == "cancel" && !answer.empty()) {
            std::string rest;
            // The rest of the line keeps its blanks, so "cancel Installing files" gives
            // "Installing files". A later line replaces an earlier one.
            std::getline(words, rest);
            cancelAt_ = answer + rest;
        } else if (kind == "shot" && !answer.empty()) {
            std::string rest;
            std::getline(words, rest);
            shotPath_ = answer + rest;
        } else {
            throw std::runtime_error("unknown script line: " + line);
        }
    }
}

std::optional<ScriptedAnswers::Licence> ScriptedAnswers::NextLicence()
{
    if (licences_.empty())
        return std::nullopt;
    // Each answer is used only once.
    Licence next = licences_.front();
    licences_.pop_front();
    return next;
}

std::optional<bool> ScriptedAnswers::NextQuery()
{
    if (queries_.empty())
        return std::nullopt;
    bool next = queries_.front();
    queries_.pop_front();
    return next;
}

} // namespace zel
