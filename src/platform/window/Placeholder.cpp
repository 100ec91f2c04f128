namespace kites_window_placeholder {}
