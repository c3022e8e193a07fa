// The main menu. Its page and its frame join when the controls exist; until then the
// screen builds nothing and draws nothing.
#include "screens/screens.h"

void BuildMainPage() {}
void MainFrame() {}
