/*
 * Holds the form state of a topic composer and sends it. The title and category live here, the
 * body in the mention model and the pictures in the photo picker; their change signals are merged
 * into formChanged and stateChanged. submit checks canSubmit and runs send through m_save, where
 * send awaits either the edit request or the upload. A refused reply leaves send as an exception,
 * while success emits edited or created and then dismissRequested.
 */
#include "CreateTopicViewModel.h"

#include "APIClient.h"
#include "AppError.h"
#include "ChosenImage.h"
#include "CreateTopicResponse.h"
#include "EditTopicRequest.h"
#include "ForumCategory.h"
#include "GenericOKResponse.h"
#include "Graphemes.h"
#include "RefusedError.h"
#include "TrimmedText.h"

#include <QFileInfo>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Covers LF, VT, FF and CR as one range, then NEL and the Unicode line and paragraph separators.
bool isBlankOrLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return isBlank(c) || (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool hasAtLeast(const QString &text, qsizetype characters)
{
    // Asks whether text is left after the first characters - 1 of them, so the whole text need not
    // be counted. For a minimum of 5, "abcd" ends with its 4-character prefix and fails, while
    // "abcde" goes on past it and passes.
    return Graphemes::prefixLength(text, characters - 1) < text.size();
}

} // namespace

const QStringList &CreateTopicViewModel::categories()
{
    static const QStringList list{
        QStringLiteral("general"),   QStringLiteral("episodes"),  QStringLiteral("hot_take"),
        QStringLiteral("new_music"), QStringLiteral("gear_talk"), QStringLiteral("concert_report"),
        QStringLiteral("question"),
    };
    return list;
}

CreateTopicViewModel::CreateTopicViewModel(APIClient *client, Clock *clock, QUrl siteBaseURL,
                                           std::optional<VazaVarTopicDetail> existingTopic, QObject *parent)
    : QObject(parent), m_client(client), m_existingTopic(std::move(existingTopic)),
      m_photos(new PhotoPicker(this)),
      m_mentions(new MentionAutocompleteModel(client, clock, siteBaseURL, this))
{
    // The body is stored in the mention model, so its textChanged must drive both signals: isValid
    // listens to formChanged and canSubmit to stateChanged.
    connect(m_mentions, &MentionAutocompleteModel::textChanged, this, &CreateTopicViewModel::formChanged);
    connect(m_mentions, &MentionAutocompleteModel::textChanged, this, &CreateTopicViewModel::stateChanged);
    // Photos do not count towards isValid; they matter to canSubmit through isReading, so
    // stateChanged is enough.
    connect(m_photos, &PhotoPicker::changed, this, &CreateTopicViewModel::stateChanged);
    if (m_existingTopic) {
        m_title = m_existingTopic->title;
        m_category = m_existingTopic->category.value_or(QStringLiteral("general"));
        m_mentions->setInitialText(m_existingTopic->body);
    }
}

void CreateTopicViewModel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT formChanged();
    Q_EMIT stateChanged();
}

void CreateTopicViewModel::setCategory(const QString &category)
{
    if (category == m_category)
        return;
    // No stateChanged here, because canSubmit does not depend on the category.
    m_category = category;
    Q_EMIT formChanged();
}

int CreateTopicViewModel::categoryIndex() const
{
    return int(categories().indexOf(m_category));
}

void CreateTopicViewModel::setCategoryIndex(int index)
{
    // An index of -1, which categoryIndex gives for an unlisted category, is ignored, so an
    // existing topic's unlisted category is kept.
    if (index >= 0 && index < categories().size())
        setCategory(categories().at(index));
}

QStringList CreateTopicViewModel::categoryLabels() const
{
    QStringList labels;
    for (const QString &category : categories())
        labels.append(forumCategoryDisplayName(category));
    return labels;
}

QString CreateTopicViewModel::trimmedTitle() const
{
    return trimmedWhere(m_title, isBlank);
}

QString CreateTopicViewModel::trimmedBody() const
{
    return trimmedWhere(topicBody(), isBlankOrLineBreak);
}

bool CreateTopicViewModel::isValid() const
{
    return hasAtLeast(trimmedTitle(), 5) && hasAtLeast(trimmedBody(), 10);
}

bool CreateTopicViewModel::canSubmit() const
{
    return isValid() && !isSubmitting() && !m_photos->isReading();
}

MultipartFormData CreateTopicViewModel::newTopicForm() const
{
    MultipartFormData form;
    form.append(QStringLiteral("title"), trimmedTitle());
    form.append(QStringLiteral("body"), trimmedBody());
    form.append(QStringLiteral("category"), m_category);
    const QList<PhotoPicker::Photo> &photos = m_photos->photos();
    for (qsizetype i = 0; i < photos.size(); ++i) {
        const QString fileName = photos.at(i).url.fileName();
        // Only the extension of the picked name is sent on: "Beach.JPG" as the first photo becomes
        // field "photos[0]" with file name "photo0.jpg". The media type is still worked out from
        // the original name.
        const QString extension = QFileInfo(fileName).suffix().toLower();
        form.append(QStringLiteral("photos[%1]").arg(i), photos.at(i).data,
                    QStringLiteral("photo%1.%2").arg(i).arg(extension), chosenImageMediaType(fileName));
    }
    return form;
}

void CreateTopicViewModel::submit()
{
    // Checked again here because QML can call submit whatever the button's state, and a second
    // call during a save must not start another one.
    if (!canSubmit())
        return;
    m_tasks.start(m_save.run([this] { return send(); }));
}

QCoro::Task<void> CreateTopicViewModel::send()
{
    // The model can be destroyed while a request is awaited, so self is tested after each co_await
    // before any member or signal is touched.
    const QPointer<CreateTopicViewModel> self(this);
    if (!m_client)
        throw CancelledError();
    if (m_existingTopic) {
        // Named first: g++ 12 mishandles temporaries with members inside a co_await.
        auto request = m_client->post<GenericOKResponse>(
            QStringLiteral("vazavar/edit-topic.php"),
            EditTopicRequest{m_existingTopic->id, trimmedTitle(), trimmedBody()}, true);
        const GenericOKResponse response = co_await request;
        if (!self)
            co_return;
        if (response.failed())
            throw RefusedError(response.error);
        Q_EMIT edited();
    } else {
        auto upload = m_client->uploadBytes(QStringLiteral("vazavar/create-topic.php"), newTopicForm(), true);
        const QByteArray reply = co_await upload;
        if (!self)
            co_return;
        // A refusal carries no topic: its own text says why.
        if (const auto ack = decodeJson<GenericOKResponse>(reply); ack.failed())
            throw RefusedError(ack.error);
        // The same reply is decoded a second time, now for its topic, once the first decoding has
        // shown no refusal.
        Q_EMIT created(decodeJson<CreateTopicResponse>(reply).topic);
    }
    // A slot connected to edited or created may have deleted the model while the signal was being
    // emitted.
    if (!self)
        co_return;
    Q_EMIT dismissRequested();
}

void CreateTopicViewModel::retire()
{
    m_save.retire();
}
