#include "text_view_layout.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace toolkit {

void LayOutVisibleLines(QPlainTextEdit& view) {
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(view.document()->documentLayout());
    if (layout == nullptr) return;
    const qreal room = view.viewport()->height();
    qreal height = 0;
    // The scroll bar counts lines; the first one shown belongs to this block.
    for (QTextBlock block = view.document()->findBlockByLineNumber(view.verticalScrollBar()->value());
         block.isValid() && height <= room; block = block.next()) {
        layout->ensureBlockLayout(block);
        height += layout->blockBoundingRect(block).height();
    }
}

}  // namespace toolkit
