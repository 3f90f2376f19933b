/*
 * Runs two independent searches, one over a single folder and one over a folder tree, each with
 * its own global state, so only one of each can be in progress. Starting a search closes the
 * previous one of its kind. The tree search keeps one listing per level and returns a match at a
 * time, giving a folder's own matches before those of its subfolders.
 */
#include "engine/file_search.h"

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace {

// A find in progress: the matches of one folder, read when it starts.
struct Find {
    std::vector<platform::FindEntry> entries;
    size_t next = 0;
    bool open = false;

    void start(const std::string& pattern) {
        entries = platform::findEntries(pattern);
        next = 0;
        open = true;
    }
    // The pointer refers into entries and is valid only until the next start or close.
    const platform::FindEntry* take() { return open && next < entries.size() ? &entries[next++] : nullptr; }
    void close() {
        entries.clear();
        next = 0;
        open = false;
    }
};

Find gFind;
std::string gFindName;

constexpr int kMaxDepth = 3;

struct TreeSearch {
    std::string path; // current folder, with a trailing backslash
    std::string pattern;
    int depth = 0;
    // One listing for each depth from 0 to 3, so a parent's position survives while its subfolders
    // are searched.
    Find finds[kMaxDepth + 1];
    size_t pathLength[kMaxDepth + 1] = {};
    bool startOfFolder = false;
    bool foldersPhase = false;
    bool active = false;
    std::string matchDir;
    std::string matchName;
};

TreeSearch gTree;

} // namespace

const char* xFindFirst(const char* pattern) {
    xFindClose();
    if (!pattern) return nullptr;
    gFind.start(pattern);
    return xFindNext();
}

const char* xFindNext() {
    const platform::FindEntry* entry = gFind.take();
    if (!entry) return nullptr;
    // Copied so the returned name outlives the listing; the next successful find overwrites it.
    gFindName = entry->name;
    return gFindName.c_str();
}

void xFindClose() {
    gFind.close();
}

const char* xTreeFindFirst(const char* folder, const char* pattern) {
    xTreeFindClose();
    if (!folder || !pattern) return nullptr;
    gTree.path = folder;
    // An empty folder gets no separator, which would turn it into the root.
    if (!gTree.path.empty() && gTree.path.back() != '\\' && gTree.path.back() != '/') gTree.path += '\\';
    gTree.pattern = pattern;
    gTree.depth = 0;
    gTree.pathLength[0] = gTree.path.size();
    gTree.startOfFolder = true;
    gTree.foldersPhase = false;
    gTree.active = true;
    return xTreeFindNext();
}

// Each pass of the loop either returns a match, enters a subfolder or leaves a finished folder.
// The flags carry the place between calls: startOfFolder asks for a fresh listing, and
// foldersPhase tells whether the current listing holds matches or subfolders.
const char* xTreeFindNext() {
    while (gTree.active) {
        Find& find = gTree.finds[gTree.depth];
        if (!gTree.foldersPhase) {
            if (gTree.startOfFolder) {
                find.start(gTree.path + gTree.pattern);
                gTree.startOfFolder = false;
            }
            if (const platform::FindEntry* match = find.take()) {
                gTree.matchDir = gTree.path;
                gTree.matchName = match->name;
                return gTree.matchName.c_str();
            }
            // The folder's own matches are done: walk its subfolders (names without an extension).
            find.start(gTree.path + "*.");
            gTree.foldersPhase = true;
        }
        const platform::FindEntry* entry;
        // The pattern can also match files without an extension, so these are skipped.
        while ((entry = find.take()) && !entry->isFolder) {
        }
        if (entry && gTree.depth < kMaxDepth) {
            gTree.path += entry->name + "\\";
            ++gTree.depth;
            // Remembered for the way back: from "d\" at length 2, entering "a" gives "d\a\" at
            // length 4, and leaving it cuts the path to 2.
            gTree.pathLength[gTree.depth] = gTree.path.size();
            gTree.startOfFolder = true;
            gTree.foldersPhase = false;
            continue;
        }
        // This folder is done (at the deepest level its subfolders are not entered at all).
        find.close();
        if (gTree.depth == 0) {
            gTree.active = false;
            return nullptr;
        }
        // The foldersPhase flag is still true from the finished child, so the parent goes on with
        // its next subfolder instead of repeating its matches.
        --gTree.depth;
        gTree.path.resize(gTree.pathLength[gTree.depth]);
    }
    return nullptr;
}

void xTreeFindClose() {
    // An abandoned search may have listings open on several levels.
    for (Find& find : gTree.finds) find.close();
    gTree.active = false;
}

const char* xGetTreeSearchDir() {
    return gTree.matchDir.c_str();
}
