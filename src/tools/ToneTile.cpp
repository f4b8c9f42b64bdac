// The pattern tile of the current tone.

#include "view/KalvettoView.h"

void CKalvettoView::BuildToneTile() {}
