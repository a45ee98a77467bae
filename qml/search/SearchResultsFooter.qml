pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The gap after the last topic of the search results, which load it by address.
Item {
    width: (ListView.view as SearchResultList).columnWidth
    height: VmSpacing.xl
}
