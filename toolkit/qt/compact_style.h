// Control metrics of the design's toolkit on top of the application's style:
// narrow check and radio indicators and spin buttons, so that controls placed
// at the design's sizes still show their whole text; spin boxes framed whole,
// their arrow column as tall as the field.
#pragma once

class QWidget;

namespace toolkit {

// Gives the widget and every widget inside it the compact metrics.
void ApplyCompactStyle(QWidget* root);

}  // namespace toolkit
