// The quit dialog. Its page and frame join when the controls exist; until then it builds
// nothing and draws nothing.
#include "screens/screens.h"

void BuildQuitPage() {}
void QuitFrame() {}
