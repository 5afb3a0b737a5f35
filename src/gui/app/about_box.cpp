/*
 * Builds the About dialog: the program picture next to its bold, enlarged name and the version,
 * then the licence text, a scrolling list of library notices whose external links open in the
 * system browser, and an OK button that accepts the dialog. Version, Licence and Notices are
 * public members so code outside the constructor can reach them. All widgets and layouts are
 * parented to the dialog, so it owns them.
 */
#include "gui/app/about_box.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tallyra {

namespace {

// The libraries in the program and their licences.
const char* const kNotices =
    "<p>Tallyra is built on these libraries; we thank their authors.</p>"
    "<ul>"
    "<li><b>Qt 6</b> (Widgets, Print Support, SVG), The Qt Company Ltd and other "
    "contributors, LGPL-3.0</li>"
    "<li><b>Qt Data Visualization</b> (the 3-D surface), The Qt Company Ltd, GPL-3.0</li>"
    "<li><b>QCustomPlot</b> 2.1, Emanuel Eichhammer, GPL-3.0</li>"
    "<li><b>Eigen</b> 3, MPL-2.0</li>"
    "<li><b>Boost.Math</b>, Boost Software License 1.0</li>"
    "<li><b>zlib</b>, Jean-loup Gailly and Mark Adler, zlib licence</li>"
    "<li><b>ISA-L</b> (inflate), Intel Corporation, BSD-3-Clause</li>"
    "<li><b>fast_float</b>, Daniel Lemire and contributors, Apache-2.0 / MIT</li>"
    "<li><b>Tango icons</b>, the Tango Desktop Project, public domain</li>"
    "</ul>";

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Tallyra");
    // Removes the title-bar question-mark button; the dialog has no what's-this help to show.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* picture = new QLabel(this);
    // Renders the SVG resource at 64 by 64 pixels; if the resource cannot be loaded the label
    // stays empty.
    picture->setPixmap(QIcon(":/icons/tallyra.svg").pixmap(64, 64));
    auto* name = new QLabel("Tallyra ", this);
    QFont bold = name->font();
    bold.setBold(true);
    // Scales whatever size the platform font has instead of fixing one: a 9 pt font becomes 13.5
    // pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    name->setFont(bold);
    Version = new QLabel(QString("Version ") + kProgramVersion, this);
    Licence = new QLabel(
        "Tallyra is free software: you may redistribute and change it under the terms of\n"
        "the GNU General Public License, version 3 or later. It comes with no warranty.",
        this);
    Notices = new QTextBrowser(this);
    Notices->setHtml(kNotices);
    Notices->setOpenExternalLinks(true);
    // Needed because SetFixedSize below sizes the dialog from its children's size hints, and the
    // browser's hint alone can be too small to read the notices.
    Notices->setMinimumSize(460, 170);
    auto* ok = new QPushButton("OK", this);
    // Makes Enter press OK.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(Version);
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    // Stretch 1 gives the text column all spare width beside the fixed-size picture.
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Licence);
    layout->addWidget(Notices);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // The dialog takes exactly its layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace tallyra
