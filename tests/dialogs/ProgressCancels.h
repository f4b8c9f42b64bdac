#pragma once
// The ways a user cancels a progress dialog, each as real input: a click or the Escape key,
// through the window system (which reaches the dialog's window first) or on the widget.

#include <QDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

struct ProgressCancel {
    const char* name;
    std::function<void(QProgressDialog&)> cancel;
};

inline const std::vector<ProgressCancel>& RealProgressCancels() {
    static const std::vector<ProgressCancel> cancels = {
        {"mouse",
         [](QProgressDialog& d) {
             QPushButton* pCancel = d.findChild<QPushButton*>();
             ASSERT_NE(pCancel, nullptr);
             QTest::mouseClick(d.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                               pCancel->mapTo(&d, pCancel->rect().center()));
         }},
        {"mouse on the button",
         [](QProgressDialog& d) {
             QPushButton* pCancel = d.findChild<QPushButton*>();
             ASSERT_NE(pCancel, nullptr);
             QTest::mouseClick(pCancel, Qt::LeftButton);
         }},
        // Escape is a shortcut of the dialog's, not a widget: it must pass the input blocker.
        {"Escape", [](QProgressDialog& d) { QTest::keyClick(d.windowHandle(), Qt::Key_Escape); }},
        {"Escape on the dialog", [](QProgressDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    return cancels;
}

// A dialog script's step: once the progress dialog is on the screen, its caption goes to
// strCaption and the user cancels it the way c does.
inline std::function<void(QDialog&)> CancelProgressStep(const ProgressCancel& c,
                                                       QString& strCaption) {
    return [&c, &strCaption](QDialog& d) {
        auto* pProgress = qobject_cast<QProgressDialog*>(&d);
        ASSERT_NE(pProgress, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pProgress));
        strCaption = d.windowTitle();
        c.cancel(*pProgress);
    };
}
