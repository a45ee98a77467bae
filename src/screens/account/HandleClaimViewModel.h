#pragma once

#include "CancelToken.h"
#include "SheetSave.h"
#include "TaskKeeper.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class APIClient;
class Clock;

// The handle claim: the member types a forum handle, which is checked against the handle rule
// at once and with the site ("vazavar/check-handle.php") after a pause in typing, and saves it
// ("vazavar/save-handle.php"). Only a check of the current text applies its answer. A save
// runs to its end even when the sheet has closed, and still reports the claimed handle.
class HandleClaimViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that asks for a handle")
    Q_PROPERTY(QString handle READ handle WRITE setHandle NOTIFY handleChanged)
    Q_PROPERTY(bool isValidHandle READ isValidHandle NOTIFY handleChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY stateChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY stateChanged)
    Q_PROPERTY(Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    Q_PROPERTY(bool canClaim READ canClaim NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
public:
    // The status line under the field, in the order its rules are tried.
    enum Status { NoStatus, Invalid, Checking, Available, Taken };
    Q_ENUM(Status)

    HandleClaimViewModel(APIClient *client, Clock *clock, QObject *parent = nullptr);
    ~HandleClaimViewModel() override;

    // 4 to 20 characters, each a letter, a number of any kind or "_" by its first code point;
    // nothing is trimmed.
    static bool isValidHandle(QStringView text);

    QString handle() const { return m_handle; }
    void setHandle(const QString &handle);
    bool isValidHandle() const { return isValidHandle(m_handle); }
    bool isChecking() const { return m_isChecking; }
    std::optional<bool> isAvailable() const { return m_isAvailable; }
    bool isSaving() const { return m_save.isRunning(); }
    std::optional<QString> errorMessage() const { return m_save.errorMessage(); }
    Status status() const;
    QString statusText() const;
    bool canClaim() const { return isValidHandle() && m_isAvailable == true && !isSaving(); }

    Q_INVOKABLE void claim();
    // The sheet is gone: the model deletes itself once a running save has ended.
    Q_INVOKABLE void retire();

Q_SIGNALS:
    void handleChanged();
    void stateChanged();
    void claimed(const QString &handle);
    void dismissRequested();

private:
    QCoro::Task<void> check(QString handle, quint64 generation, CancelToken cancel);
    QCoro::Task<void> sendClaim(QString handle);
    QString errorMessageText() const { return m_save.errorMessageText(); }

    QPointer<APIClient> m_client;
    Clock *m_clock;
    QString m_handle;
    bool m_isChecking = false;
    std::optional<bool> m_isAvailable;
    quint64 m_generation = 0;
    CancelToken m_checkToken;
    SheetSave m_save{this, [this] { Q_EMIT stateChanged(); }};
    TaskKeeper m_tasks{this};
};
