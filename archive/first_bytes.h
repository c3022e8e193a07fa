// The look of ExtractFileChecked at the first bytes of the wanted entry, for the code that
// fills its output block.
#pragma once

// After bytes have reached the output block: runs the check once the bytes it wants are
// there (at most once per extraction). False when it has refused them, which the log then
// says; the caller stops filling the block.
bool FirstBytesAccepted();
