// The compiled-in string tables and images hang off this library; static
// libraries need at least one object of their own.
namespace vendaro { int resourcesAnchor = 0; }
