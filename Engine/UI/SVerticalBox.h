// Slots stacked top to bottom.
#pragma once

#include "UI/SBoxPanel.h"

class SVerticalBox : public SBoxPanel {
 public:
  SVerticalBox() : SBoxPanel(false) {}
};
