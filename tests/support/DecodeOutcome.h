#pragma once

#include "JsonReader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <cstddef>

// Decoding outcomes as short texts for test tables: "ok", or the failure's kind and the path
// of keys to the offending value ("missing:messages.Index 3.body", "null:total",
// "type:votes.topic_42", "corrupt:created_at").
QString decodeFailureText(const DecodingError &error);

using DecodeCheck = QString (*)(const QByteArray &json);

template <typename T> QString decodeOutcome(const QByteArray &json)
{
    try {
        (void)decodeJson<T>(json);
        return QStringLiteral("ok");
    } catch (const DecodingError &e) {
        return decodeFailureText(e);
    }
}

// A copy of `base` with `key` set to `value`; an undefined value removes the key.
QJsonObject withKey(QJsonObject base, const QString &key, const QJsonValue &value);
QByteArray jsonBytes(const QJsonObject &o);

// A key as a template argument: Under<QList<FanPhoto>, u"photos">.
template <std::size_t N> struct WireKey
{
    char16_t text[N];
    constexpr WireKey(const char16_t (&s)[N]) { std::copy_n(s, N, text); }
};

// A stand-in for a reply envelope that the screens define: one required value under one key.
template <typename T, WireKey Key> struct Under
{
    T value;
    static Under fromJson(const JsonObject &o) { return {o.required<T>(Key.text)}; }
};
