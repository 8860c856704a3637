#pragma once
// Menu item images for a window's popup menus: the images of a toolbar resource, matched
// to menu items by command id and set as item bitmaps whenever a popup of the attached
// window opens (WM_INITMENUPOPUP).
#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "kit/Handles.h"
#include "kit/SubclassWnd.h"

class CCoolMenuManager : public CSubclassWnd {
 public:
  CCoolMenuManager() = default;
  ~CCoolMenuManager() override;

  // Attaches to the window whose menus get images (null detaches).
  void Install(HWND hwnd);
  // Loads the bitmap and button list of toolbar resource id; FALSE when either is missing.
  // The images replace those of an earlier load; loading the same toolbar again keeps them.
  // Managers that load the same toolbar share one set of images while any of them holds it.
  BOOL LoadToolbar(UINT id);
  // Sets the images on every item of menu (and its submenus) whose id has one.
  void ApplyImages(HMENU menu) const;
  // The image for a command id, or null.
  HBITMAP GetImage(UINT id) const;
  size_t GetImageCount() const;

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  struct ImageSet;
  static std::shared_ptr<const ImageSet> MakeImageSet(HINSTANCE module, UINT id);

  std::shared_ptr<const ImageSet> m_set;
  UINT m_loadedId = 0;
};
