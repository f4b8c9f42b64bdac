#pragma once
// Drives a modal dialog from inside its own event loop: each step runs on the dialog in turn,
// and every message box that comes up is recorded and closed, or, with AnswerMessageBoxes,
// taken by the next step like any dialog.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

#include "dialogs/DialogControls.h"

class DialogScript {
  public:
    using Step = std::function<void(QDialog&)>;

    explicit DialogScript(std::vector<Step> steps) : m_steps(std::move(steps)) {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    // Message boxes become steps too (a QMessageBox is a QDialog), for the answers they take.
    void AnswerMessageBoxes() { m_bAnswerBoxes = true; }

    const std::vector<QString>& Messages() const { return m_messages; }
    bool Finished() const { return m_nNext == m_steps.size(); }

  private:
    // Timers do not fire inside a nested loop started from a timer, and a step may open a
    // message box; so every action runs from a posted event, outside the poll. The event goes
    // to the script's own timer: one sent to the dialog would be dropped with it if the dialog
    // went first (a progress dialog whose work just ended), and the script would wait for it
    // forever, leaving every later message box open.
    void Poll() {
        if (m_bBusy)
            return;
        QWidget* pActive = QApplication::activeModalWidget();
        if (pActive == nullptr)
            return;
        m_bBusy = true;
        QMetaObject::invokeMethod(
            &m_timer, [this, pSeen = QPointer<QWidget>(pActive)] { Act(pSeen); },
            Qt::QueuedConnection);
    }

    void Act(QWidget* pActive) {
        m_bBusy = false;
        if (pActive == nullptr)
            return;
        if (auto* pBox = qobject_cast<QMessageBox*>(pActive); pBox && !m_bAnswerBoxes) {
            m_messages.push_back(pBox->text());
            pBox->accept();
            return;
        }
        auto* pDialog = qobject_cast<QDialog*>(pActive);
        if (pDialog != nullptr && m_nNext < m_steps.size())
            m_steps[m_nNext++](*pDialog);
    }

    std::vector<Step> m_steps;
    std::size_t m_nNext = 0;
    bool m_bBusy = false;
    bool m_bAnswerBoxes = false;
    std::vector<QString> m_messages;
    QTimer m_timer;
};

// A dialog's control by its id, as the class it is.
template <typename T>
T* DialogControl(QDialog& dlg, int nID) {
    return qobject_cast<T*>(FindControl(&dlg, nID));
}

// A step that clicks the button with that id.
inline DialogScript::Step ClickControl(int nID) {
    return [=](QDialog& dlg) { DialogControl<QAbstractButton>(dlg, nID)->click(); };
}
