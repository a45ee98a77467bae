#pragma once

#include "MentionAutocompleteModel.h"
#include "MultipartFormData.h"
#include "PhotoPicker.h"
#include "SheetSave.h"
#include "TaskKeeper.h"
#include "VazaVarTopic.h"
#include "VazaVarTopicDetail.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class APIClient;
class Clock;

// The topic composer: a new topic with a category and up to five photos, sent as a multipart
// upload to "vazavar/create-topic.php", or an edit of the title and body of an existing one
// ("vazavar/edit-topic.php"). A save runs to its end even when the sheet has closed, and still
// reports what it created.
class CreateTopicViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that opens the composer")
    Q_PROPERTY(bool isEditMode READ isEditMode CONSTANT)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY formChanged)
    Q_PROPERTY(QString topicBody READ topicBody WRITE setTopicBody NOTIFY formChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY formChanged)
    // The picker's entry of `category`; -1 for a category the picker does not list.
    Q_PROPERTY(int categoryIndex READ categoryIndex WRITE setCategoryIndex NOTIFY formChanged)
    Q_PROPERTY(QStringList categoryLabels READ categoryLabels CONSTANT)
    Q_PROPERTY(bool isValid READ isValid NOTIFY formChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY stateChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
    Q_PROPERTY(PhotoPicker *photos READ photos CONSTANT)
    Q_PROPERTY(MentionAutocompleteModel *mentions READ mentions CONSTANT)
public:
    // The wire values of the picker's categories, in its order.
    static const QStringList &categories();

    CreateTopicViewModel(APIClient *client, Clock *clock, QUrl siteBaseURL,
                         std::optional<VazaVarTopicDetail> existingTopic = std::nullopt,
                         QObject *parent = nullptr);

    bool isEditMode() const { return m_existingTopic.has_value(); }
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString topicBody() const { return m_mentions->text(); }
    void setTopicBody(const QString &body) { m_mentions->setText(body); }
    QString category() const { return m_category; }
    void setCategory(const QString &category);
    int categoryIndex() const;
    void setCategoryIndex(int index);
    QStringList categoryLabels() const;

    // At least 5 characters of title without surrounding blanks, and 10 of body without
    // surrounding blanks and line breaks.
    bool isValid() const;
    // Valid, no save running and no picked photo still being read.
    bool canSubmit() const;
    bool isSubmitting() const { return m_save.isRunning(); }
    std::optional<QString> errorMessage() const { return m_save.errorMessage(); }
    PhotoPicker *photos() const { return m_photos; }
    MentionAutocompleteModel *mentions() const { return m_mentions; }

    // The title and body as they are sent.
    QString trimmedTitle() const;
    QString trimmedBody() const;
    // The upload of a new topic: title, body, category, then "photos[N]" for each photo.
    MultipartFormData newTopicForm() const;

    Q_INVOKABLE void submit();
    // The sheet is gone: the model deletes itself once a running save has ended.
    Q_INVOKABLE void retire();

Q_SIGNALS:
    void formChanged();
    void stateChanged();
    void created(const VazaVarTopic &topic);
    // An edit was saved; reported before the sheet closes.
    void edited();
    void dismissRequested();

private:
    QCoro::Task<void> send();
    QString errorMessageText() const { return m_save.errorMessageText(); }

    QPointer<APIClient> m_client;
    std::optional<VazaVarTopicDetail> m_existingTopic;
    QString m_title;
    QString m_category = QStringLiteral("general");
    PhotoPicker *m_photos;
    MentionAutocompleteModel *m_mentions;
    SheetSave m_save{this, [this] { Q_EMIT stateChanged(); }};
    TaskKeeper m_tasks{this};
};
