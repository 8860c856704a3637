#pragma once
// The client object of an owner-drawn button as a screen reader should see it: the
// system's object for the window, except that it is a push button named by the window text
// whose default action ("Press") clicks it. Owner-drawn buttons otherwise read as a plain
// client area under Wine.
#include <oleacc.h>
#include <windows.h>

namespace kit {

// For the button's WM_GETOBJECT: TRUE with the answer for OBJID_CLIENT, FALSE for any other
// object id (and when the system object cannot be made).
BOOL AnswerPushButtonObject(HWND button, WPARAM wp, LPARAM lp, LRESULT* result);

}  // namespace kit
