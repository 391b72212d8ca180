#include "address/qt/search_animation.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace norvane::address {

namespace {

constexpr int kHostColumns = 4;
constexpr int kHostRows = 3;

QPointF HostCentre(int column, int row) {
    return {6.0 + column * 12.0, 8.0 + row * 14.0};
}

void DrawNetwork(QPainter& painter, QPointF looked) {
    painter.setPen(QPen(QColor(120, 130, 150), 1));
    for (int row = 0; row < kHostRows; ++row) {
        painter.drawLine(HostCentre(0, row), HostCentre(kHostColumns - 1, row));
    }
    for (int row = 0; row < kHostRows; ++row) {
        for (int column = 0; column < kHostColumns; ++column) {
            const QPointF centre = HostCentre(column, row);
            const bool hit = std::hypot(centre.x() - looked.x(), centre.y() - looked.y()) < 6.0;
            painter.setBrush(hit ? QColor(250, 190, 40) : QColor(70, 110, 180));
            painter.setPen(QPen(QColor(30, 40, 70), 1));
            painter.drawRect(QRectF(centre.x() - 3.5, centre.y() - 3.0, 7.0, 6.0));
        }
    }
}

void DrawLens(QPainter& painter, QPointF centre) {
    constexpr double kRadius = 7.5;
    const double angle = std::numbers::pi / 4;
    const QPointF rim(centre.x() + kRadius * std::cos(angle),
                      centre.y() + kRadius * std::sin(angle));
    painter.setPen(QPen(QColor(90, 60, 30), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(rim, rim + QPointF(7.0, 7.0));
    painter.setBrush(QColor(200, 230, 255, 110));
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    painter.drawEllipse(centre, kRadius, kRadius);
}

}  // namespace

std::vector<QPixmap> SearchAnimationFrames() {
    std::vector<QPixmap> frames;
    for (int i = 0; i < kAnimationFrames; ++i) {
        QPixmap frame(kAnimationWidth, kAnimationHeight);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        // The lens circles once over the hosts in the clip's length.
        const double turn = 2 * std::numbers::pi * i / kAnimationFrames;
        const QPointF lens(24.0 + 12.0 * std::cos(turn), 22.0 + 11.0 * std::sin(turn));
        DrawNetwork(painter, lens);
        DrawLens(painter, lens);
        painter.end();
        frames.push_back(frame);
    }
    return frames;
}

}  // namespace norvane::address
