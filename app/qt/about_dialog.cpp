#include "app/qt/about_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "app/qt/app_icon.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "res/string_table.h"
#include "res/text_ids.h"

namespace norvane::app {

namespace {

QLabel* CentredText(const QString& text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : TemplateDialog(parent, 145, 105) {
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowIcon(AppIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());

    auto* icon = new QLabel;
    icon->setPixmap(AppIcon().pixmap(32, 32));
    AddControl(-1, icon, 63, 24, 0, 0)->resize(32, 32);
    const std::string_view name = res::LoadString(res::kProductNameText);
    AddControl(-1, CentredText(platform::FromUtf8(name)), 23, 6, 97, 8);
    AddControl(-1, CentredText(QStringLiteral("Ver 1.70")), 53, 53, 38, 8);
    AddControl(-1, new QLabel(QStringLiteral("Copyright (C) TORVEX")), 7, 71, 130, 8);
    auto* ok = AddControl(platform::kIdOk, new QPushButton(QStringLiteral("OK")), 47, 85, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace norvane::app
