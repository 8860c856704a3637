// The add-in's IDE commands besides TSYCommand, one line each:
//   TSY_COMMAND(DISPID, Method, "Button text", "Status text and tip", "DEFAULT KEY" or "", Handler)
// Method is the command's name in the IDE and its method of ITSYCommands; Handler is a
// function `void Handler()` of namespace addincmd, defined anywhere in the add-in. The
// default key is bound for the editor "Main" at the add-in's first connection only, and
// never over a keystroke that is bound to another command. No include guard: each includer
// defines TSY_COMMAND first. DISPIDs 101-119, 120-139 and 140-159 are taken by the strips'
// keys, the tab gestures and the grouping commands; TSYCommand is ITSY's DISPID 1.
// clang-format off
TSY_COMMAND(101, TSYNextTab, "Next Tab", "Activates the next tab of the shown file strip", "CTRL+ALT+PGDN", NextTab)
TSY_COMMAND(102, TSYPreviousTab, "Previous Tab", "Activates the previous tab of the shown file strip", "CTRL+ALT+PGUP", PreviousTab)
TSY_COMMAND(103, TSYNextGroup, "Next Group", "Activates the next group's window", "CTRL+ALT+SHIFT+PGDN", NextGroup)
TSY_COMMAND(104, TSYPreviousGroup, "Previous Group", "Activates the previous group's window", "CTRL+ALT+SHIFT+PGUP", PreviousGroup)
TSY_COMMAND(105, TSYWindowList, "All Windows", "Lists the windows of every group", "CTRL+ALT+DOWN", WindowList)
TSY_COMMAND(106, TSYTabList, "Tab List", "Lists the tabs of the shown file strip", "", TabList)
TSY_COMMAND(107, TSYCloseTab, "Close Tab", "Closes the active window", "", CloseTab)
TSY_COMMAND(140, TSYGoToCounterpart, "Go to Counterpart", "Goes from a header to its source file and back", "ALT+O", GoToCounterpart)
TSY_COMMAND(120, TSYReopenClosed, "Reopen Closed Window", "Opens the document closed last again", "CTRL+SHIFT+T", ReopenClosed)
TSY_COMMAND(121, TSYPinTab, "Pin Tab", "Pins the active window's tab, or unpins it", "", PinTab)
// clang-format on
