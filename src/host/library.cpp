// Placeholder until the lifecycle lands.
namespace cob::host {
void libraryPlaceholder() {}
}
