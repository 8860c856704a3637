#pragma once
// The user handles (windows, menus) this process holds: GetGuiResources where it answers,
// else (Wine answers 0) the handles probed one by one. Wine's user handles come from one
// table of about 32,700 for the whole session, indexed by the handle's low word.
namespace testing_support {

int UserHandleCount();

}  // namespace testing_support
