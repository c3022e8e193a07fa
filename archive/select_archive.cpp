/*
 * Keeps one shared current archive name, switchable between two.
 */
#include "archive/extract.h"

const char* CurrentArchive = InterfaceArchiveName;

void SelectArchive(int32_t which) {
  // Any nonzero value, even a negative one, selects PackArchiveName.
  CurrentArchive = which == 0 ? InterfaceArchiveName : PackArchiveName;
}
