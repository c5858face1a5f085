// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "dieview.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

DieView::DieView(QWidget *parent)
    : QLabel(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken); // two pixels on every side
    setAlignment(Qt::AlignCenter);
}

void DieView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || pixmap().isNull()) {
        QLabel::mousePressEvent(event);
        return;
    }
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(MimeType), QByteArray());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(pixmap());
    // The picture stays under the pointer where it was grabbed.
    drag->setHotSpot(event->position().toPoint() - contentsRect().topLeft());
    drag->exec(Qt::MoveAction);
}
