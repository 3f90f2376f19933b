/*
 * Turns the type word of a control record into an empty object of its class and joins the controls
 * to the window machinery. After xInstallControls has handed over xMakeControl, xcDialog::xLoad
 * calls it for each record that has a size, and the new object then reads its own fields. The
 * dialog owns the object: it keeps it in its list or deletes it when its load fails. With no
 * factory set, a window opens without controls.
 */
#include "engine/control_factory.h"

#include "engine/buttons.h"
#include "engine/check_box.h"
#include "engine/dialog_stack.h"
#include "engine/edit_field.h"
#include "engine/hold_area.h"
#include "engine/input_dispatch.h"
#include "engine/label.h"
#include "engine/list_control.h"
#include "engine/picture_control.h"
#include "engine/shape_controls.h"
#include "engine/slider.h"
#include "engine/text_box.h"
#include "engine/window_template.h"

xcControl* xMakeControl(uint32_t type) {
    switch (type) {
    case xk_CTL_BITMAPBUTTON:
        return new xcBitmapButton;
    case xk_CTL_TEXTBUTTON:
        return new xcTextButton;
    case xk_CTL_HOLDAREA:
        return new xcHoldArea;
    case xk_CTL_RADIO:
        return new xcRadioButton;
    case xk_CTL_CHECKBOX:
        return new xcCheckBox;
    case xk_CTL_EDITFIELD:
        return new xcEditField;
    case xk_CTL_LINE:
        return new xcLine;
    case xk_CTL_FILLEDRECT:
        return new xcFilledRect;
    case xk_CTL_OUTLINERECT:
        return new xcOutlineRect;
    case xk_CTL_BEVELFRAME:
        return new xcBevelFrame;
    case xk_CTL_HSLIDER:
        return new xcHSlider;
    case xk_CTL_VSLIDER:
        return new xcVSlider;
    case xk_CTL_TEXTLIST:
        return new xcTextList;
    case xk_CTL_OWNERLIST:
        return new xcOwnerList;
    case xk_CTL_PICTURE:
        return new xcPictureControl;
    case xk_CTL_LABEL:
        return new xcLabel;
    case xk_CTL_DYNLABEL:
        return new xcDynLabel;
    case xk_CTL_TEXTBOX:
        return new xcTextBox;
    case xk_CTL_LABELBUTTON:
        return new xcLabelButton;
    default:
        // Null does not fail the load: the dialog steps over the record by its size and goes on to
        // the next.
        return nullptr;
    }
}

void xInstallControls() {
    xSetControlFactory(xMakeControl);
    // The router also passes flags; the slider handlers need just the point, so the wrappers drop
    // them.
    gSliderRouter.pfnPress = [](int32_t x, int32_t y, bool, bool) { return xOnSliderPress(x, y); };
    gSliderRouter.pfnRelease = [](int32_t x, int32_t y, bool) { return xOnSliderRelease(x, y); };
    gSliderRouter.pfnMove = xOnSliderDrag;
    gSliderRouter.pfnTick = xOnSliderRepeat;
    gListRouter.pfnPress = xOnListPress;
    gInput.pfnSliderKey = xOnSliderKey;
    gDialogStack.pfnCancelDrag = xCancelSliderDrag;
}
