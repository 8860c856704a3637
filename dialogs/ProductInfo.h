#pragma once
// The product's own settings shown in the about text and opened by its web button: change
// them here and nowhere else.

namespace product {

inline constexpr char kName[] = "Tessaly";
inline constexpr char kLegalNotice[] = "Copyright (C) 2000-2024 The Tessaly Authors. All rights reserved.";
inline constexpr char kSupportEmail[] = "support@tessaly.example";
inline constexpr char kBugReportEmail[] = "bugs@tessaly.example";
inline constexpr char kWebAddress[] = "https://www.tessaly.example/";

}  // namespace product
