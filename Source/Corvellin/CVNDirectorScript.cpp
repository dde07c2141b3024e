// The automation script: the lines of a test script from the Saved folder,
// run one after another from the director's frame.
#include "Corvellin/CVNDirector.h"

// The script runner is built with the automation issue; until then a chosen script does not run.
void CVNDirector::RunScript(float) {}
