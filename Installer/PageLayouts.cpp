/*
 * Fixed geometry for each wizard page and for the overwrite panel, built once into a map keyed by
 * name and returned by LayoutOf. Small y values sit near the bottom of the window: Back and Next
 * at y 12 are placed below controls at y 390. A control with a parent uses coordinates inside that
 * box or group; one with an empty parent is placed in the window's content.
 */
#include "PageLayouts.h"

#include <map>
#include <stdexcept>

namespace {

// Shared by every page, including pages that hide one of these buttons or change its caption at
// run time.
const ControlLayout BACK = {"backButton", BUTTON, "", 300, 12, 110, 30};
const ControlLayout NEXT = {"nextButton", BUTTON, "", 420, 12, 120, 30};

std::map<std::string, WindowLayout> Layouts()
{
    std::map<std::string, WindowLayout> layouts;
    layouts["Language"] = {560, 440, {
        {"headLabel", LABEL, "", 20, 390, 520, 28},
        {"radioGroup", RADIOS, "", 40, 290, 300, 60},
        BACK, NEXT}};
    layouts["DataLocation"] = {560, 440, {
        {"label1", LABEL, "", 20, 395, 520, 28},
        {"label2", LABEL, "", 20, 365, 520, 22},
        {"label3", LABEL, "", 20, 300, 520, 22},
        {"directoryEdit", EDIT, "", 20, 265, 400, 24},
        {"browseButton", BUTTON, "", 430, 262, 110, 30},
        {"errorLabel", LABEL, "", 20, 200, 520, 44},
        BACK, NEXT}};
    layouts["Welcome"] = {560, 440, {
        {"headLabel", LABEL, "", 20, 370, 520, 56},
        {"bodyLabel", LABEL, "", 20, 60, 520, 300},
        BACK, NEXT}};
    layouts["Licence"] = {560, 440, {
        {"label1", LABEL, "", 20, 400, 520, 28},
        {"label2", LABEL, "", 20, 375, 520, 22},
        {"eulaMemo", MEMO, "", 20, 120, 520, 250},
        {"radioGroup", RADIOS, "", 20, 58, 520, 52},
        BACK, NEXT}};
    // Nesting goes two levels deep: utilityMetrics sits inside utilityBox, and the image, check
    // box and link text sit inside utilityMetrics.
    layouts["Formats"] = {560, 440, {
        {"label1", LABEL, "", 20, 402, 520, 28},
        {"label2", LABEL, "", 20, 378, 520, 20},
        {"installAllCheck", CHECK, "", 20, 352, 200, 22},
        {"soundBox", BOX, "", 20, 212, 255, 135},
        {"soundMetrics", CHECKS, "soundBox", 10, 10, 225, 95},
        {"patchBox", BOX, "", 285, 212, 255, 135},
        {"patchMetrics", CHECKS, "patchBox", 10, 10, 225, 95},
        {"label3", LABEL, "", 20, 190, 520, 18},
        {"label4", LABEL, "", 20, 164, 520, 20},
        {"utilityBox", BOX, "", 20, 55, 520, 105},
        {"utilityMetrics", GROUP, "utilityBox", 5, 5, 500, 70},
        {"korvidImage", LINK_IMAGE, "utilityMetrics", 5, 5, 60, 60},
        {"korvidCheck", CHECK, "utilityMetrics", 75, 38, 300, 22},
        {"label5", LINK_TEXT, "utilityMetrics", 75, 10, 300, 20},
        BACK, NEXT}};
    layouts["Destinations"] = {560, 440, {
        {"label1", LABEL, "", 20, 402, 520, 28},
        {"label2", LABEL, "", 20, 378, 520, 20},
        {"noteBox", BOX, "", 20, 270, 520, 100},
        {"label3", LABEL, "noteBox", 5, 5, 500, 66},
        {"dirBox1", BOX, "", 20, 180, 520, 80},
        {"dirEdit1", EDIT, "dirBox1", 10, 15, 380, 24},
        {"dirButton1", BUTTON, "dirBox1", 395, 12, 110, 30},
        {"dirBox2", BOX, "", 20, 75, 520, 80},
        {"dirEdit2", EDIT, "dirBox2", 10, 15, 380, 24},
        {"dirButton2", BUTTON, "dirBox2", 395, 12, 110, 30},
        {"aliasCheck", CHECK, "", 20, 48, 300, 22},
        BACK, NEXT}};
    layouts["Progress"] = {560, 440, {
        {"label1", LABEL, "", 20, 400, 520, 28},
        {"label2", LABEL, "", 20, 350, 520, 22},
        {"progressBar", PROGRESS, "", 20, 310, 520, 20},
        {"progressLabel", LABEL, "", 20, 280, 520, 20},
        BACK, NEXT}};
    layouts["Completion"] = {560, 440, {
        {"label1", LABEL, "", 20, 370, 520, 56},
        {"label2", LABEL, "", 20, 180, 520, 180},
        {"openSamplePackFolderCheck", CHECK, "", 20, 140, 520, 22},
        {"openQuindLaneCheck", CHECK, "", 20, 110, 520, 22},
        BACK, NEXT}};
    // The panel has its own smaller window and no Back or Next; its four answer buttons run along
    // the bottom.
    layouts["Overwrite"] = {480, 220, {
        {"label1", LABEL, "", 20, 160, 440, 44},
        {"label2", LABEL, "", 20, 60, 440, 95},
        {"yesButton", BUTTON, "", 15, 15, 105, 30},
        {"yesToAllButton", BUTTON, "", 125, 15, 115, 30},
        {"noButton", BUTTON, "", 245, 15, 105, 30},
        {"abortButton", BUTTON, "", 355, 15, 110, 30}}};
    return layouts;
}

} // namespace

const WindowLayout& LayoutOf(const std::string& name)
{
    // Built on the first call and kept for the life of the program.
    static const std::map<std::string, WindowLayout> layouts = Layouts();
    auto found = layouts.find(name);
    // Asking for a name with no layout is a programming error, reported as std::logic_error.
    if (found == layouts.end()) throw std::logic_error("no layout for " + name);
    return found->second;
}
