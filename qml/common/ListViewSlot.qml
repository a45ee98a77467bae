import QtQuick

// A list's header or footer that holds an item its page declares itself and hands over with
// `parent: list.headerItem` (or `footerItem`); it is as large as that item. Qt 6.4's lists make
// their header and footer outside the declaring file's context, which it refuses for a
// component bound to that file; this file's component is not bound, so a page that uses it can
// be. Its own file leaves the pragma out for that reason.
Component {
    Item {
        width: childrenRect.width
        height: childrenRect.height
    }
}
