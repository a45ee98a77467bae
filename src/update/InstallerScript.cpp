/*
 * Builds the text of a shell script that replaces the installed app and can roll back. The script
 * waits for the app to end, copies the staged app to the incoming path, moves the installed one to
 * the backup path and moves the incoming one into its place. The long copy comes before the
 * installed app is touched, so a failed copy leaves it as it was. Success or failure, the script
 * ends by trying to start the app found at the installed path.
 */
#include "InstallerScript.h"

#include "UpdateError.h"

#include <QStringList>

// Single quotes switch off shell expansion, so only a quote inside the word needs care: it closes
// the quoting, adds an escaped quote and opens it again. The word it's becomes 'it'\''s', and an
// empty word becomes '', still one argument.
QString InstallerScript::shellQuote(const QString &word)
{
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString InstallerScript::text(const UpdateTools &tools)
{
    const QString cp = shellQuote(tools.copy);
    const QString mv = shellQuote(tools.move);
    const QString rm = shellQuote(tools.remove);
    // Yields a line such as report_failure 'text'; the quoting makes the whole message arrive as
    // $1.
    const auto report = [](const char *message) {
        return QStringLiteral("    report_failure ") + shellQuote(QString::fromLatin1(message));
    };
    // Serves the two failures that leave the installed app at its path: the copy, and the move to
    // the backup. A failed second move has its own branch, as it must roll back first.
    const QString fail = QStringLiteral("    show_error_keep\n    reopen_bundle\n    exit 1");
    // Where a line takes two values, one arg call fills both, so a %2 inside the first value is
    // not replaced.
    const QStringList lines = {
        QStringLiteral("APP_PID=$1"),
        QStringLiteral("BUNDLE=\"$2\""),
        QStringLiteral("STAGED=\"$3\""),
        QStringLiteral("STAGED_DIR=\"$4\""),
        QStringLiteral("INCOMING=\"$5\""),
        QStringLiteral("BACKUP=\"$6\""),
        QStringLiteral("STATUS_FILE=\"$7\""),
        // The reason goes to the status file, which the app shows when it starts again (a
        // desktop alert needs a notification service, which may be missing).
        QStringLiteral("report_failure() {"),
        QStringLiteral("    if [ -n \"$STATUS_FILE\" ]; then"),
        QStringLiteral("        { printf '%s\\n' \"$1\" >\"$STATUS_FILE\"; } 2>/dev/null || true"),
        QStringLiteral("    fi"),
        QStringLiteral("    %1 %2 \"$1\" >/dev/null 2>&1 || true")
            .arg(shellQuote(tools.alert), shellQuote(QStringLiteral("Update Failed"))),
        QStringLiteral("}"),
        QStringLiteral("show_error_keep() {"),
        report(UpdateError::kKeptMessage),
        QStringLiteral("}"),
        QStringLiteral("show_error_restore() {"),
        report(UpdateError::kRestoreMessage),
        QStringLiteral("}"),
        QStringLiteral("reopen_bundle() {"),
        QStringLiteral("    if [ -d \"$BUNDLE\" ]; then"),
        QStringLiteral("        %1 -f \"$BUNDLE\"/%2 >/dev/null 2>&1 </dev/null || true")
            .arg(shellQuote(tools.launcher), shellQuote(tools.executable)),
        QStringLiteral("    fi"),
        QStringLiteral("}"),
        QStringLiteral("cleanup_path() {"),
        QStringLiteral("    %1 -rf \"$1\" 2>/dev/null || true").arg(rm),
        QStringLiteral("}"),
        QStringLiteral("rollback_original() {"),
        QStringLiteral("    if [ -d \"$BACKUP\" ] && [ ! -e \"$BUNDLE\" ]; then"),
        QStringLiteral("        %1 \"$BACKUP\" \"$BUNDLE\" >/dev/null 2>&1 || true").arg(mv),
        QStringLiteral("    fi"),
        QStringLiteral("}"),
        QStringLiteral("while kill -0 \"$APP_PID\" 2>/dev/null; do sleep 0.2; done"),
        QStringLiteral("cleanup_path \"$INCOMING\""),
        QStringLiteral("cleanup_path \"$BACKUP\""),
        QStringLiteral("if ! %1 -a \"$STAGED\" \"$INCOMING\"; then").arg(cp),
        QStringLiteral("    cleanup_path \"$INCOMING\""),
        fail,
        QStringLiteral("fi"),
        QStringLiteral("if ! %1 \"$BUNDLE\" \"$BACKUP\"; then").arg(mv),
        QStringLiteral("    cleanup_path \"$INCOMING\""),
        fail,
        QStringLiteral("fi"),
        QStringLiteral("if ! %1 \"$INCOMING\" \"$BUNDLE\"; then").arg(mv),
        QStringLiteral("    rollback_original"),
        QStringLiteral("    cleanup_path \"$INCOMING\""),
        QStringLiteral("    if [ -d \"$BUNDLE\" ]; then"),
        QStringLiteral("        show_error_keep"),
        QStringLiteral("    else"),
        QStringLiteral("        show_error_restore"),
        QStringLiteral("    fi"),
        QStringLiteral("    reopen_bundle"),
        QStringLiteral("    exit 1"),
        QStringLiteral("fi"),
        QStringLiteral("cleanup_path \"$BACKUP\""),
        QStringLiteral("cleanup_path \"$STAGED_DIR\""),
        QStringLiteral("reopen_bundle"),
    };
    return lines.join(QLatin1Char('\n'));
}
