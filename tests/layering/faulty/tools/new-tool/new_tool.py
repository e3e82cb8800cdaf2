# new_tool.py -- a fixture for the layering test: a script in a folder without a row.
print("unchecked")
