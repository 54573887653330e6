// The widgets part of the engine demo. (Filled in by the widgets work.)
#include "DemoWidgets.h"

void addDemoWidgets(engine::Node* parent) { (void)parent; }
