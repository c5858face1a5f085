// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>

// A picture in a sunken two-pixel frame that can be dragged. The window accepts no drop, so a
// drag shows its feedback and changes nothing.
class DieView : public QLabel
{
    Q_OBJECT

public:
    explicit DieView(QWidget *parent = nullptr);

    // Nothing outside the program knows this type, so no one accepts the drop.
    static constexpr char MimeType[] = "application/x-ruvelka-die-face";

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
