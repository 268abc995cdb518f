/*
 * Switches one video offer on or off; repeating either call changes nothing.
 */
#include "screens/PopupRewardvideo.h"

#include "platform/core/GameObject.h"

void PopupRewardvideo::OpenPanel() {
    if (Popuprewardvideo) Popuprewardvideo->SetActive(true);
}

void PopupRewardvideo::ExitPanel() {
    if (Popuprewardvideo) Popuprewardvideo->SetActive(false);
}
