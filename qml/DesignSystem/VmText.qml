pragma Singleton
import QtQuick

// Texts of buttons and menu entries. A control's `text` marks its mnemonic with "&": the
// letter after it is drawn underlined and Alt with that letter presses the control. Text from
// the site or a member ("R&B", "Iron Fog & Rust Saints") goes through `literal`, so its "&"
// is shown as it stands and presses nothing; such a control names itself to assistive
// technology with the text itself (`Accessible.name`).
QtObject {
    function literal(text: string): string {
        return text.replace(/&/g, "&&")
    }
}
