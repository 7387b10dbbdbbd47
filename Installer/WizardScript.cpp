/*
 * Drives the wizard's page models from script lines and stands in for the host and the workspace,
 * writing every action and state to a transcript. Each Step runs one command and then has Report
 * write the current page's controls: in full for a new page, and only the changed lines otherwise.
 * Commands queue dialog answers before the action that raises the dialog. Query, ChooseFolder and
 * RunOverwrite then pop those answers in order. Attach must come before Step, which goes through
 * the wizard pointer.
 */
#include "WizardScript.h"

#include "PageLayouts.h"
#include "Wizard.h"

#include <algorithm>
#include <chrono>
#include <istream>
#include <ostream>
#include <sstream>
#include <thread>

CWizardScript::CWizardScript(std::istream& script, std::ostream& transcript, IScriptFront* front)
    : m_transcript(transcript), m_front(front)
{
    std::string line;
    while (std::getline(script, line)) m_lines.push_back(line);
}

CWizardScript::~CWizardScript()
{
    // Undoes Attach's SetWorkspace(this), so Workspace() falls back to its xdg-open default rather
    // than pointing at a destroyed script.
    SetWorkspace(nullptr);
}

void CWizardScript::SetVariable(const std::string& name, const std::string& value)
{
    m_variables[name] = value;
}

void CWizardScript::Attach(CWizard& wizard)
{
    m_wizard = &wizard;
    SetWorkspace(this);
}

CWizardScript::Status CWizardScript::Step()
{
    // On the first call this writes the page that was shown before any command ran.
    if (!m_shownPage) Report();
    if (std::chrono::steady_clock::now() < m_sleepUntil) return WAITING;
    if (m_waiting) {
        // A run command holds the script only while the progress page is current and still
        // running. Once it is left or done, the new state is reported and the next line runs in
        // this same Step.
        if (m_wizard->Current() == &m_wizard->installing && m_wizard->installing.Running()) return WAITING;
        m_waiting = false;
        Report();
    }
    while (m_next < m_lines.size()) {
        std::string line = m_lines[m_next++];
        for (const auto& variable : m_variables) {
            const std::string name = "${" + variable.first + "}";
            // The search resumes after the inserted value, so a value that contains its own
            // ${NAME} is not expanded again.
            for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + variable.second.size()))
                line.replace(at, name.size(), variable.second);
        }
        std::istringstream in(line);
        std::vector<std::string> words;
        std::string word;
        while (in >> word) words.push_back(word);
        // Blank and comment lines are passed over within the same call, so one Step runs at most
        // one real command.
        if (words.empty() || words[0][0] == '#') continue;
        if (m_terminated) throw CScriptError("the program has ended before: " + line);
        size_t restAt = line.find(words[0]) + words[0].size();
        // rest is the text after the second word, skipping one separator. For "type nameField
        // hello world" it is "hello world"; with two words or fewer it is empty.
        std::string rest = words.size() > 2 ? line.substr(line.find(words[1], restAt) + words[1].size() + 1) : std::string();
        Write("> " + line);
        Execute(words, rest);
        if (m_waiting) return WAITING;
        Report();
        return MORE;
    }
    // Answers still queued at the end mean a dialog they were meant for never appeared, so the
    // script fails.
    if (!m_answers.empty() || !m_folders.empty() || !m_presses.empty()) throw CScriptError("answers left unused at the end");
    return FINISHED;
}

void CWizardScript::RunToEnd()
{
    for (;;) {
        Status status = Step();
        if (status == FINISHED) return;
        if (status == WAITING) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // While StartTimer is in effect, each 2 ms wait stands in for one timer tick of the
            // progress page.
            if (m_timer) m_wizard->installing.Tick();
        }
    }
}

void CWizardScript::Execute(const std::vector<std::string>& words, const std::string& rest)
{
    const std::string& command = words[0];
    CPage* page = m_wizard->Current();
    // These three commands only queue answers for later dialogs, so they may run with no page
    // current.
    if (!page && command != "answer" && command != "folder" && command != "overwrite")
        throw CScriptError("no page is shown");
    if (command == "click" && words.size() >= 2) {
        Click(*page, words);
    } else if (command == "type" && words.size() >= 2) {
        if (!page->Has(words[1])) throw CScriptError("no control " + words[1]);
        page->Control(words[1]).caption = rest;
    } else if (command == "close") {
        if (page->ShouldClose()) page->Window().Close();
    } else if (command == "quit") {
        m_wizard->installing.ApplicationShouldTerminate();
        Terminate();
    } else if (command == "run") {
        // A run may already have ended while the script was taking a screenshot.
        if (page != &m_wizard->installing && page != &m_wizard->complete) throw CScriptError("run before the install");
        m_waiting = true;
    } else if (command == "answer" && words.size() == 2 && (words[1] == "yes" || words[1] == "no")) {
        m_answers.push_back(words[1]);
    } else if (command == "folder" && words.size() >= 2) {
        // A lone "cancel" queues an empty string, which ChooseFolder treats as cancelling. A path
        // with spaces is rebuilt from the second word and rest, so "folder /a b" queues "/a b".
        m_folders.push_back(words[1] == "cancel" && words.size() == 2 ? std::string() : words.size() > 2 ? words[1] + " " + rest : words[1]);
    } else if (command == "overwrite" && words.size() >= 2) {
        m_presses.push_back(words.size() > 2 ? words[1] + " " + words[2] : words[1]);
    } else if (command == "sleep" && words.size() == 2) {
        // Step returns WAITING until this time has passed; the command itself does not block.
        m_sleepUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::stoi(words[1]));
    } else if (command == "shot" && words.size() == 2) {
        if (m_front) m_front->Screenshot(words[1]);
    } else {
        throw CScriptError("unknown command: " + command);
    }
}

void CWizardScript::Click(CPage& page, const std::vector<std::string>& words)
{
    const std::string& name = words[1] == "next" ? "nextButton" : words[1] == "back" ? "backButton" : words[1];
    if (!page.Has(name)) throw CScriptError("no control " + name);
    CControl& control = page.Control(name);
    // A control inside a disabled or hidden box or group cannot be reached either.
    bool reachable = control.enabled && control.visible;
    for (const ControlLayout& item : LayoutOf(page.Name()).controls)
        if (name == item.name && *item.parent) reachable = reachable && page.Control(item.parent).enabled && page.Control(item.parent).visible;
    if (!reachable) throw CScriptError(name + " cannot be clicked");
    // Next and Back go straight to the page's own handlers and never reach page.Click.
    if (name == "nextButton") return page.Next();
    if (name == "backButton") return page.Back();
    int row = words.size() > 2 ? std::stoi(words[2]) : -1;
    if (row >= 0) {
        // Rows count from 0. A row past the last cell, or a disabled cell, fails the command.
        if (row >= static_cast<int>(control.cells.size()) || !control.cells[row].enabled) throw CScriptError(name + " row cannot be clicked");
        // A radio group selects its row; a matrix of check boxes toggles it.
        if (name == "radioGroup") control.selectedRow = row;
        else control.cells[row].on = !control.cells[row].on;
    } else if (name.size() > 5 && name.compare(name.size() - 5, 5, "Check") == 0) {
        control.on = !control.on;
    }
    page.Click(name, row);
}

std::string CWizardScript::Quote(const CFString& text) const
{
    std::string quoted = "\"";
    // Newlines and quotes are escaped, so each caption stays on one transcript line and its
    // closing quote is unambiguous.
    for (char c : text.ToString()) quoted += c == '\n' ? std::string("\\n") : c == '"' ? std::string("\\\"") : std::string(1, c);
    return quoted + "\"";
}

std::vector<std::pair<std::string, std::string>> CWizardScript::Dump(const CControlSet& set) const
{
    std::vector<std::pair<std::string, std::string>> lines;
    // Gives one line per control, in the set's order; Report relies on that order when it compares
    // lines by index.
    for (const auto& entry : set.Controls()) {
        const CControl& c = entry.second;
        std::ostringstream line;
        line << Quote(c.caption);
        if (!c.visible) line << " hidden";
        if (!c.enabled) line << " disabled";
        if (c.on) line << " on";
        if (c.heading) line << " heading";
        if (c.y) line << " y=" << c.y;
        if (c.url.Length()) line << " url=" << c.url.ToString();
        if (entry.first == "radioGroup") line << " row=" << c.selectedRow;
        if (entry.first == "progressBar") line << (c.indeterminate ? " indeterminate" : " determinate") << (c.animating ? " animating" : "");
        for (const CControl& cell : c.cells)
            line << " [" << Quote(cell.caption).substr(1, Quote(cell.caption).size() - 2) << (cell.on ? " on" : "") << (cell.enabled ? "" : " disabled") << "]";
        lines.emplace_back(entry.first, line.str());
    }
    return lines;
}

void CWizardScript::Report()
{
    if (m_front) m_front->Refresh();
    const CPage* page = m_wizard->Current();
    if (!page) return;
    auto lines = Dump(*page);
    if (page != m_shownPage) {
        Write(std::string("page ") + page->Name() + " " + Quote(page->Title()));
        for (const auto& line : lines) Write("  " + line.first + ": " + line.second);
    } else {
        for (size_t i = 0; i < lines.size(); ++i)
            if (i >= m_shown.size() || lines[i] != m_shown[i]) Write("  " + lines[i].first + ": " + lines[i].second);
    }
    m_shownPage = page;
    m_shown = lines;
}

void CWizardScript::Write(const std::string& line)
{
    std::string text = line;
    // Paths of the test's folders appear as the variables that hold them, so that transcripts compare.
    std::vector<std::pair<std::string, std::string>> byLength(m_variables.begin(), m_variables.end());
    // Longest values go first, so a path containing another variable's path is written as the
    // longer variable's name rather than partly replaced.
    std::sort(byLength.begin(), byLength.end(), [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    for (const auto& variable : byLength) {
        if (variable.second.empty()) continue;
        for (size_t at = text.find(variable.second); at != std::string::npos; at = text.find(variable.second, at + 1))
            text.replace(at, variable.second.size(), "${" + variable.first + "}");
    }
    m_transcript << text << '\n';
    // Flushed after every line, so the transcript is complete up to the point of any failure.
    m_transcript.flush();
}

std::string CWizardScript::Pop(std::deque<std::string>& queue, const std::string& asking)
{
    // A dialog with nothing queued for it fails the script, and the error names what was asked.
    if (queue.empty()) throw CScriptError("no answer queued for " + asking);
    std::string answer = queue.front();
    queue.pop_front();
    return answer;
}

bool CWizardScript::Query(const CFString& text)
{
    std::string answer = Pop(m_answers, "the question " + Quote(text));
    Write("query " + Quote(text) + " -> " + answer);
    return answer == "yes";
}

void CWizardScript::Error(const CFString& text)
{
    Write("error " + Quote(text));
}

void CWizardScript::FatalAlert(const CFString& text)
{
    Write("alert " + Quote(text));
}

bool CWizardScript::ChooseFolder(const CFString& startFolder, CFString& result)
{
    std::string answer = Pop(m_folders, "the folder chooser");
    Write("choose folder from " + Quote(startFolder) + " -> " + (answer.empty() ? std::string("cancel") : Quote(answer)));
    if (answer.empty()) return false;
    result = CFString(answer);
    return true;
}

OverwriteAnswer CWizardScript::RunOverwrite(COverwritePanel& panel)
{
    Write("panel " + Quote(panel.Title()));
    for (const auto& line : Dump(panel)) Write("  " + line.first + ": " + line.second);
    if (m_front) m_front->ShowOverwrite(panel);
    OverwriteAnswer answer;
    for (;;) {
        std::istringstream press(Pop(m_presses, "the overwrite panel"));
        std::string button, shot;
        // Each queued entry is a button name, optionally followed by the name of a screenshot to
        // take before the press.
        press >> button >> shot;
        if (m_front && !shot.empty()) m_front->Screenshot(shot);
        Write("press " + button);
        if (button == "close") {
            answer = panel.Close();
            break;
        }
        // When Press returns false the panel stays open, and the loop takes the next queued press.
        if (panel.Press(button, answer)) break;
    }
    if (m_front) m_front->HideOverwrite();
    Write("panel answer " + std::to_string(answer));
    return answer;
}

void CWizardScript::StartTimer(double seconds)
{
    m_timer = true;
    if (m_front) m_front->StartTimer(seconds);
}

void CWizardScript::StopTimer()
{
    m_timer = false;
    if (m_front) m_front->StopTimer();
}

void CWizardScript::Terminate()
{
    Write("terminate");
    // From here on, any further command in the script throws, because the program would have
    // ended.
    m_terminated = true;
    if (m_front) m_front->Terminate();
}

bool CWizardScript::OpenURL(const CFString& url)
{
    Write("open url " + Quote(url));
    // Only recorded: nothing is opened, and the call always reports success.
    return true;
}

bool CWizardScript::OpenFile(const CFString& path)
{
    Write("open file " + Quote(path));
    return true;
}
