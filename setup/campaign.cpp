/*
 * Runs the screens between two campaign scenarios as a small state machine. campaignScreenOpen
 * picks the mode, opens the page and calls campaignStep, which raises gStep and hands over to the
 * function for that mode. A step typically opens one screen and returns, and the screen calls
 * campaignStep again on closing; a step with nothing to show calls it directly. Screens are
 * reached through the gScreens table, and the campaign file is read again by the steps that need
 * it instead of being held between them.
 */
#include "setup/campaign.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/common_dialogs.h"
#include "dialogs/text_viewers.h"
#include "dialogs/video_play.h"
#include "engine/anim_cursor.h"
#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/file.h"
#include "engine/layout_override.h"
#include "engine/state_guard.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "platform/file_system.h"
#include "rules/message_senders.h"
#include "setup/campaign_customise.h"
#include "setup/campaign_file.h"
#include "setup/campaign_results.h"
#include "setup/game_setup.h"
#include "setup/main_menu.h"
#include "world/campaign_state.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"
#include "world/game_file_error.h"
#include "world/game_state.h"
#include "world/music.h"

namespace {

constexpr int32_t kCampaignPage = 4;
constexpr uint16_t kOutroFlags = 149, kIntroFlags = 181;
constexpr uint16_t kMissingGroup = 84, kBriefingGroup = 85, kVictoryGroup = 86, kLossGroup = 87;
constexpr int32_t kTitleLabel = 1;

uint16_t gMode = kCampaignNew;
// -1 means that no step has run yet; campaignStep raises it before use, so the first step is 0.
int16_t gStep = -1;

std::string named(const char* name, const char* extension) {
    return std::string(name) + extension;
}

void playVideoScreen(const char* name, uint16_t flags) {
    playVideo(name, FILE_KIND_CAMPAIGN, flags, -1, -1, 0);
}

void startScenario() {
    clearSetupReady();
    postSetupReady();
}

void noticeBox(const char* title, const char* text) {
    messageBoxOpen(title, text);
}

void quitGame() {
    gVorn.xQuit(false);
}

bool illustratedViewer(const char* title, const char* file, void (*closed)()) {
    return briefingViewerOpen(title, file, FILE_KIND_CAMPAIGN, closed);
}

bool pagedViewer(const char* title, const char* file, void (*closed)()) {
    return textViewerOpen(title, file, FILE_KIND_CAMPAIGN, closed);
}

// The entries are matched to the fields of CampaignScreens by position. The two viewers, and
// likewise several others, share a signature, so a swap would compile unnoticed.
CampaignScreens defaultScreens() {
    return {illustratedViewer, pagedViewer,  playVideoScreen, armyCustomiseOpen, campaignResultsOpen,
            noticeBox,         mainMenuOpen, quitGame,        startScenario};
}

CampaignScreens gScreens = defaultScreens();

// A step that needs the campaign file and finds none ends the program, after saying so.
bool campaignFile(CampaignFileRec& rec) {
    if (readCampaignFile(&rec)) return true;
    gScreens.notice(gTextTable.xGetString(kMissingGroup, 0), lastGameFileError().c_str());
    gScreens.quit();
    return false;
}

// Looks up the entry for the current g.nCampaignScenario, so the index must be set before a name
// is fetched.
void entry(const CampaignFileRec& rec, const char (&table)[kCampaignScenarios][kCampaignNameSize],
           char* out) {
    campaignEntryName(rec, table, g.nCampaignScenario, out, kCampaignNameSize);
}

// The video takes no closing callback, so the step carries on after it to the briefing. Without a
// video the music is left playing undisturbed.
void intro(const CampaignFileRec& rec) {
    char name[kCampaignNameSize];
    entry(rec, rec.szIntroVideo, name);
    if (name[0] == '\0') return;
    stopMusic();
    gScreens.video(named(name, ".SMK").c_str(), kIntroFlags);
    playMusic(0, -1, false);
}

// A viewer over a text of the campaign; a missing text is said and passed over, so the campaign
// never waits on a window that did not open.
void viewer(bool illustrated, const char* title, const std::string& file) {
    xcFile probe;
    if (!probe.xOpen(file.c_str(), xcFile::kRead, FILE_KIND_CAMPAIGN)) {
        gScreens.notice(title, ("This campaign's text " + file + " is missing.").c_str());
        campaignStep();
        return;
    }
    probe.xClose();
    const bool open = illustrated ? gScreens.briefing(title, file.c_str(), campaignStep)
                                  : gScreens.text(title, file.c_str(), campaignStep);
    if (!open) campaignStep();
}

void briefing(const CampaignFileRec& rec) {
    char name[kCampaignNameSize];
    entry(rec, rec.szBriefing, name);
    if (name[0] == '\0') {
        campaignStep();
        return;
    }
    char title[80];
    // Scenarios are numbered from 0 but shown from 1, so index 0 is titled as scenario 1.
    xFormatText(title, sizeof title, gTextTable.xGetString(kBriefingGroup, 0), {g.nCampaignScenario + 1});
    viewer(true, title, named(name, ".txt"));
}

void victoryText(const CampaignFileRec& rec) {
    char name[kCampaignNameSize];
    entry(rec, rec.szVictory, name);
    if (name[0] == '\0') {
        campaignStep();
        return;
    }
    viewer(false, gTextTable.xGetString(kVictoryGroup, 0), named(name, ".txt"));
}

// Makes the folder of the current index the current scenario. Files of the scenario kind are
// looked up there, so anything meant for the previous folder must be written first.
void setScenario(const CampaignFileRec& rec) {
    char folder[kCampaignNameSize];
    entry(rec, rec.szFolder, folder);
    std::memset(gScenario, 0, sizeof gScenario);
    std::snprintf(gScenario, sizeof gScenario, "%s", folder);
}

// The last step of the paths that lead into play. The victory condition and limit are zeroed after
// the options are read, so values set by that reading do not survive. The state writer is still in
// scope when the scenario starts.
void start() {
    const xcSharedStateWriter setUp("a campaign scenario's set-up");
    g.bTutorial = 0;
    loadSidesFile();
    readCampaignOptions(g.nCampaignScenario);
    g.nVictoryCond = 0;
    g.nLimitKind = 0;
    g.nLimitValue = 0;
    gScreens.start();
}

// The won scenario's folder files the scenario under the campaign's world; a failed write is said.
void writeWorld(const CampaignFileRec& rec) {
    xcFile file;
    if (file.xOpen("WORLD.DAT", xcFile::kCreate, FILE_KIND_SCENARIO) && file.xWrite(rec.szWorld, 9) == 9)
        return;
    gScreens.notice("The campaign's world was not recorded",
                    "WORLD.DAT could not be written into the scenario's folder.");
}

void newCampaign(const CampaignFileRec& rec) {
    const xcSharedStateWriter setUp("a new campaign");
    g.bCampaign = 1;
    std::memset(g.szCampaign, 0, sizeof g.szCampaign);
    std::memcpy(g.szCampaign, gCampaign, strnlen(gCampaign, sizeof gCampaign - 1));
    // The index is reset before setScenario, which uses it to find the folder.
    g.nCampaignScenario = 0;
    setScenario(rec);
    gCampaignState.nKept = 0;
    std::memset(gCampaignState.szBonusType, 0, sizeof gCampaignState.szBonusType);
    std::memset(gCampaignState.Bonus, 0, sizeof gCampaignState.Bonus);
}

// Step 0 shows the campaign's opening text, step 1 sets up the first scenario and briefs the
// player, and step 2 starts play. The shared state is changed only in step 1, after the opening
// text has closed.
void stepNew() {
    CampaignFileRec rec{};
    switch (gStep) {
    case 0:
        playMusic(0, -1, false);
        if (campaignFile(rec)) viewer(true, rec.szTitle, "CAMPN.TXT");
        break;
    case 1:
        if (!campaignFile(rec)) return;
        newCampaign(rec);
        intro(rec);
        briefing(rec);
        break;
    default:
        start();
    }
}

// The scenario is already set, so this only repeats its introduction and briefing before starting.
void stepContinue() {
    CampaignFileRec rec{};
    if (gStep > 0) {
        start();
    } else if (campaignFile(rec)) {
        intro(rec);
        briefing(rec);
    }
}

void stepFinished() {
    CampaignFileRec rec{};
    if (gStep > 0)
        gScreens.mainMenu();
    else if (campaignFile(rec))
        victoryText(rec);
}

// Victory text, reward, move to the next scenario with the results, briefing, start: steps 0 to 4.
// The index changes in step 2, so steps 0 and 1 still speak of the won scenario and step 3 of the
// next one.
void stepWon() {
    CampaignFileRec rec{};
    switch (gStep) {
    case 0:
        if (!campaignFile(rec)) return;
        // Must come before step 2, while the scenario folder is still that of the won scenario.
        writeWorld(rec);
        playMusic(0, -1, false);
        victoryText(rec);
        break;
    case 1: {
        CampaignRewardRec reward{};
        // With no reward to hand out, step 2 runs at once inside this call.
        if (readCampaignReward(g.nCampaignScenario, &reward) && reward.nCount > 0)
            gScreens.customise(reward);
        else
            campaignStep();
        break;
    }
    case 2: {
        if (!campaignFile(rec)) return;
        // Heroes are kept while g.nCampaignScenario still names the scenario just won.
        keepCampaignHeroes();
        {
            const xcSharedStateWriter next("the next campaign scenario");
            g.nCampaignScenario = static_cast<uint16_t>(g.nCampaignScenario + 1);
            setScenario(rec);
        }
        gScreens.results();
        break;
    }
    case 3:
        if (!campaignFile(rec)) return;
        intro(rec);
        briefing(rec);
        break;
    default:
        start();
    }
}

void stepLost() {
    CampaignFileRec rec{};
    switch (gStep) {
    case 0: {
        playMusic(0, -1, false);
        char name[32];
        // The file number is the index counted from 0, unlike the briefing title: index 2 reads
        // LOSS2.TXT.
        std::snprintf(name, sizeof name, "LOSS%d.TXT", g.nCampaignScenario);
        viewer(false, gTextTable.xGetString(kLossGroup, 0), name);
        break;
    }
    case 1:
        if (!campaignFile(rec)) return;
        // The index has not moved, so the same scenario is set again and the player retries it.
        setScenario(rec);
        intro(rec);
        briefing(rec);
        break;
    default:
        start();
    }
}

int16_t campaignPageOnEvent(const xcEvent& ev) {
    if (ev.nType == xk_EV_KEY && ev.a == 19) xSaveScreenshot();
    return 0;
}

void campaignPageOnRefresh() {
    gDialogStack.xDrawDirty();
}

void campaignPageOnHover(int32_t x, int32_t y, int32_t) {
    if (gAnimCursor) gAnimCursor->xSetType(xGetControlAt(x, y, 1) ? 3 : 1);
}

void campaignPageOnNotify(int32_t state) {
    if (state == xk_NOTIFY_UNCOVERED) {
        gDialogStack.xRefresh();
        gDialogStack.xDrawDirty();
    }
}

// The larger screens take their own template, with the offset centring a 640 x 480 layout: (800 -
// 640) / 2 = 80 and (600 - 480) / 2 = 60, and likewise 192 and 144 for 1024 x 768. Other widths
// use the page as it is. The override must be set before the page opens.
void openPage() {
    if (gScreenWidth == 800) {
        xSetTemplateOverride(140, 800, 600);
        xSetLayoutOffset(80, 60);
    } else if (gScreenWidth == 1024) {
        xSetTemplateOverride(1057, 1024, 768);
        xSetLayoutOffset(192, 144);
    }
    gDialogStack.xOpenMainScreen(kCampaignPage, campaignPageOnEvent, campaignPageOnRefresh,
                                 campaignPageOnHover, campaignPageOnNotify, nullptr, -1);
    CampaignFileRec rec{};
    // A file that does not read only leaves the title unset here; the steps report it.
    if (readCampaignFile(&rec)) xSetLabelText(kTitleLabel, rec.szTitle);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

} // namespace

CampaignScreens& campaignScreens() {
    return gScreens;
}

void restoreCampaignScreens() {
    gScreens = defaultScreens();
}

uint16_t campaignMode() {
    return gMode;
}

int16_t campaignStepIndex() {
    return gStep;
}

// Settles the mode and plays the outro before the page opens, then runs step 0.
void campaignScreenOpen(uint16_t mode) {
    gStep = -1;
    gMode = mode;
    CampaignFileRec rec{};
    const bool file = readCampaignFile(&rec);
    // Winning the last scenario finishes the campaign: with 8 scenarios, index 7 gives 7 + 1 >= 8.
    // This must be settled before the first step, since the won path would move the index past the
    // end.
    if (gMode == kCampaignWon && file && g.nCampaignScenario + 1 >= rec.nScenarios) gMode = kCampaignFinished;
    if ((gMode == kCampaignWon || gMode == kCampaignFinished) && file) {
        char outro[kCampaignNameSize];
        campaignEntryName(rec, rec.szOutroVideo, g.nCampaignScenario, outro, sizeof outro);
        if (outro[0]) {
            stopMusic();
            gScreens.video(named(outro, ".SMK").c_str(), kOutroFlags);
        }
        char victory[kCampaignNameSize];
        campaignEntryName(rec, rec.szVictory, g.nCampaignScenario, victory, sizeof victory);
        // A finished campaign without a closing text has nothing to show on the page, so it goes
        // straight to the menu and no step runs.
        if (gMode == kCampaignFinished && victory[0] == '\0') {
            gScreens.mainMenu();
            return;
        }
    }
    openPage();
    campaignStep();
}

void campaignStep() {
    // Raised before the dispatch, because a step may call this function again before it returns
    // and must then reach the next one.
    ++gStep;
    switch (gMode) {
    case kCampaignNew:
        stepNew();
        break;
    case kCampaignContinue:
        stepContinue();
        break;
    case kCampaignFinished:
        stepFinished();
        break;
    case kCampaignWon:
        stepWon();
        break;
    case kCampaignLost:
        stepLost();
        break;
    default:
        break;
    }
}

// Outside a campaign the answer is false. Only the first kPlayingSides entries count, and one live
// side with controller 0xFFFF is enough for the campaign not to be lost.
bool isCampaignLost() {
    if (gCampaign[0] == '\0') return false;
    for (const SideRec& side : g.Side)
        if (&side - g.Side < kPlayingSides && side.bAlive && side.nController == 0xFFFF) return false;
    return true;
}

bool chooseCampaign(char (&name)[12]) {
    for (const platform::FindEntry& e : platform::findEntries("CAMPAIGN\\*.")) {
        // The name must leave room for its closing zero, so folders of up to 11 characters
        // qualify; longer ones are passed over, not cut.
        if (!e.isFolder || e.name.size() >= sizeof name || !xIsPlainName(e.name.c_str())) continue;
        if (!platform::fileExists("CAMPAIGN\\" + e.name + "\\CAMPAIGN.DAT")) continue;
        std::memset(name, 0, sizeof name);
        std::memcpy(name, e.name.data(), e.name.size());
        return true;
    }
    // The caller's name is left unchanged when no folder qualifies.
    return false;
}
