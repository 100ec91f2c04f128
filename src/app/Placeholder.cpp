namespace kites_app_placeholder {}
