// The info, about and help text pages. Their pages and frames join when the controls exist;
// until then they build nothing and draw nothing.
#include "screens/screens.h"

void BuildAboutPage() {}
void BuildInfoPage() {}
void BuildHelpPage() {}
void InfoFrame() {}
void AboutFrame() {}
void HelpFrame() {}
