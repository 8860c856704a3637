/*
 * Answers the strips' thickness at the system DPI by asking stripmetrics.
 */
#include "filetabs/StripOwner.h"

#include "tabstrip/StripMetrics.h"

int CStripOwner::StripSize() {
  return stripmetrics::Thickness();
}
