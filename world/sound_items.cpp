/*
 * Looks up gMediaList and downcasts an item only when its kind is WAV.
 */
#include "world/sound_items.h"

#include "engine/digi.h"
#include "engine/media_list.h"

xcDigi* findSoundItem(int32_t mediaId) {
    xcMediaItem* item = gMediaList.xFind(mediaId);
    return item && item->nKind == xk_MEDIA_WAV ? static_cast<xcDigi*>(item) : nullptr;
}
