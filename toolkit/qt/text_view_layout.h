// Qt lays out the lines of a plain text view as it first paints them, and only
// then learns how many lines the wrapped text takes: the scroll bar is set
// right in a second paint. Laid out beforehand, the first frame is right.
#pragma once

class QPlainTextEdit;

namespace toolkit {

// Lays out the lines the view shows now, at its present width.
void LayOutVisibleLines(QPlainTextEdit& view);

}  // namespace toolkit
