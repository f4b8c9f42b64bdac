// The rubber-band preview of the shape tools, drawn into the compose image.

#include "view/KalvettoView.h"

void CKalvettoView::DrawShapePreview(CDC& /*dcCompose*/) {}
